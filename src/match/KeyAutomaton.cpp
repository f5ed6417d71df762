/*
 * Looks up a set of keys in a single left-to-right pass over the text. The keys go into a trie
 * whose rows are then completed breadth first with failure transitions, so the scan takes one
 * table step per text byte and never backs up. States where keys end are chained from longer to
 * shorter suffixes, and the scan walks these chains to report keys. Reported states are dropped
 * from the chains, so the first report of a key is also its earliest occurrence.
 */
#include "match/KeyAutomaton.h"

#include <array>

namespace vr {

bool AutomatonFirstOccurrences(std::string_view text, const std::vector<std::string_view>& keys,
                               const std::vector<std::uint32_t>& which, std::size_t maxCells,
                               std::vector<std::size_t>& found) {
    // Bytes that occur in no key share class 0: they only ever lead back to the root.
    std::array<std::uint16_t, 256> classOf{};
    std::size_t classes = 1;
    for (std::uint32_t k : which)
        for (char c : keys[k]) {
            std::uint16_t& cls = classOf[static_cast<unsigned char>(c)];
            if (cls == 0)
                cls = static_cast<std::uint16_t>(classes++);
        }

    constexpr std::int32_t kNil = -1;
    std::vector<std::int32_t> next(classes, kNil);  // next[state * classes + class]
    std::vector<std::int32_t> depth{0};
    std::vector<std::int32_t> head{kNil};  // first key ending at the state
    std::vector<std::int32_t> sameEnd(which.size(), kNil);
    for (std::size_t i = 0; i < which.size(); ++i) {
        std::size_t s = 0;
        for (char c : keys[which[i]]) {
            // Kept as an index, since the resize below may move the table and would leave a
            // reference dangling.
            const std::size_t cell = s * classes + classOf[static_cast<unsigned char>(c)];
            if (next[cell] == kNil) {
                // Checked before the table grows and before `found` is touched, so after a false
                // return the caller can retry with fewer keys.
                if ((depth.size() + 1) * classes > maxCells)
                    return false;
                next[cell] = static_cast<std::int32_t>(depth.size());
                depth.push_back(depth[s] + 1);
                head.push_back(kNil);
                next.resize(depth.size() * classes, kNil);
            }
            s = static_cast<std::size_t>(next[cell]);
        }
        // Equal keys end at one state and are linked through sameEnd: with "ab" at i = 0 and i =
        // 1, head is 1, sameEnd[1] is 0 and sameEnd[0] is kNil.
        sameEnd[i] = head[s];
        head[s] = static_cast<std::int32_t>(i);
    }

    // Breadth first, so a state's failure target is complete before the state itself.
    const std::size_t states = depth.size();
    std::vector<std::int32_t> fail(states, 0);
    std::vector<std::int32_t> out(states, kNil);  // nearest proper suffix state where keys end
    std::vector<std::int32_t> order;
    order.reserve(states);
    for (std::size_t c = 0; c < classes; ++c) {
        // Missing root edges loop back to the root, which completes row 0. The root's children
        // keep failure target 0.
        if (next[c] == kNil)
            next[c] = 0;
        else
            order.push_back(next[c]);
    }
    for (std::size_t q = 0; q < order.size(); ++q) {
        const auto s = static_cast<std::size_t>(order[q]);
        const auto f = static_cast<std::size_t>(fail[s]);
        // With keys "abcd", "bc" and "c", state "abc" fails to "bc", where a key ends, so out is
        // "bc"; the out of "bc" is in turn "c".
        out[s] = head[f] != kNil ? static_cast<std::int32_t>(f) : out[f];
        for (std::size_t c = 0; c < classes; ++c) {
            std::int32_t& t = next[s * classes + c];
            if (t == kNil) {
                // State f is shallower than s, so its row is already complete and the copied
                // transition is final. The scan therefore never has to follow failure links.
                t = next[f * classes + c];
            } else {
                fail[static_cast<std::size_t>(t)] = next[f * classes + c];
                order.push_back(t);
            }
        }
    }

    // link[s]: a state on the report chain of s, s itself included, with nothing unreported
    // before it; an unreported state links to itself.
    std::vector<std::int32_t> link(states);
    // Counts the states with unreported keys, not the keys themselves; at zero the scan can stop
    // before the end of the text.
    std::size_t open = 0;
    for (std::size_t s = 0; s < states; ++s) {
        link[s] = head[s] != kNil ? static_cast<std::int32_t>(s) : out[s];
        open += head[s] != kNil;
    }
    // Finds the nearest unreported state on the chain of s, or kNil. The second loop then points
    // the states it passed straight at the result, so later walks skip the reported ones.
    const auto firstOpen = [&](std::int32_t s) {
        std::int32_t r = link[static_cast<std::size_t>(s)];
        while (r != kNil && link[static_cast<std::size_t>(r)] != r)
            r = link[static_cast<std::size_t>(r)];
        while (s != r && s != kNil) {
            const std::int32_t after = link[static_cast<std::size_t>(s)];
            link[static_cast<std::size_t>(s)] = r;
            s = after;
        }
        return r;
    };

    for (std::uint32_t k : which)
        found[k] = std::string_view::npos;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t s = 0;
    for (std::size_t i = 0; i < text.size() && open > 0; ++i) {
        s = static_cast<std::size_t>(next[s * classes + classOf[t[i]]]);
        for (std::int32_t r = firstOpen(static_cast<std::int32_t>(s)); r != kNil;) {
            const auto state = static_cast<std::size_t>(r);
            // i is the last byte of the occurrence and depth is the key length: a 3-byte key
            // ending at i = 5 starts at 3.
            const std::size_t start = i + 1 - static_cast<std::size_t>(depth[state]);
            for (std::int32_t k = head[state]; k != kNil; k = sameEnd[static_cast<std::size_t>(k)])
                found[which[static_cast<std::size_t>(k)]] = start;
            link[state] = out[state];  // reported: the chain goes on past it
            --open;
            r = firstOpen(r);
        }
    }
    return true;
}

}  // namespace vr
