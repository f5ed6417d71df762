/*
 * Follows one name through the recorded versions of a list, and finds a recorded list by its
 * identity. PlacesOverTime walks the snapshots once, loads and searches a version's lines when its
 * digest is new, and otherwise reuses the earlier result. RecordedList scans the recorded lists
 * for the id that such a walk needs.
 */
#include "session/NameOverTime.h"

#include <map>
#include <string>

#include "session/FindMe.h"
#include "text/ListPane.h"

namespace vr {

std::vector<PlaceAt> PlacesOverTime(const History& history, ListId list, std::string_view name) {
    std::vector<PlaceAt> places;
    std::map<std::string, PlaceAt> byContent;  // by SHA-256: an unchanged page is not searched
    for (const SnapshotInfo& snapshot : history.Snapshots(list)) {
        auto found = byContent.find(snapshot.sha256);
        if (found == byContent.end()) {
            ListPane pane;
            for (const std::string& line : history.Lines(snapshot.id)) {
                pane.Append(line);
            }
            const std::vector<std::size_t> holding = LinesHolding(pane, name);
            PlaceAt at;
            at.fetched = snapshot.fetched;
            at.lines = pane.LineCount();
            if (!holding.empty()) {
                // Line indexes count from 0, so a name first held at index 0 gets place 1.
                at.place = holding.front() + 1;
            }
            found = byContent.emplace(snapshot.sha256, at).first;
        }
        // A copy, because the time and budget belong to the snapshot: two snapshots of equal bytes
        // share place and line count but may differ in both.
        PlaceAt at = found->second;
        at.fetched = snapshot.fetched;
        at.budget = snapshot.places.budget;
        places.push_back(at);
    }
    return places;
}

std::optional<ListId> RecordedList(const History& history, const ListIdentity& identity) {
    for (const ListInfo& info : history.Lists()) {
        // The title is left out of the comparison, so a list recorded under another title is still
        // found.
        if (info.identity.kind == identity.kind && info.identity.siteRoot == identity.siteRoot &&
            info.identity.address == identity.address) {
            return info.id;
        }
    }
    return std::nullopt;
}

}  // namespace vr
