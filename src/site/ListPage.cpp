#include "site/ListPage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "text/TextOps.h"

// A list page can be tens of megabytes. Touching fresh memory is the dominant cost on the
// machines this runs on, so the table is never copied whole: it runs in small chunks through
// the five replacements and the field split, and only the list lines are kept.

namespace vr {
namespace {

// The page opens its table body with "<tbody>" and the first row's "<tr><td>": 15
// characters skipped by count, without looking at them.
constexpr std::size_t kSkippedAfterTableStart = 15;
constexpr std::size_t kFieldsPerRow = 10;
constexpr std::size_t kChunkSize = 16 * 1024;

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Everything between the table start (plus the skipped characters) and the first
// "</table>" at or after it; empty when there is no such "</table>".
std::string_view CutTable(std::string_view body) {
    const std::size_t tableStartPos1 = FindFrom(body, "<tbody>", 1);
    const std::size_t cutPos1 = tableStartPos1 + kSkippedAfterTableStart;
    const std::size_t endPos1 = FindFrom(body, "</table>", cutPos1);
    if (endPos1 == 0) {
        return {};
    }
    return body.substr(cutPos1 - 1, endPos1 - cutPos1);
}

// Replace-every-occurrence (left to right, non-overlapping, inserted text never looked at
// again) over a text that arrives in pieces. Whether an occurrence begins at a position
// depends only on the pattern's length of text from there, so the last pattern length - 1
// characters wait for the next piece.
class StreamReplacer {
  public:
    StreamReplacer(std::string_view from, std::string_view to) : from_(from), to_(to) {}

    // The output for `input`; valid until the next call.
    std::string_view Process(std::string_view input, bool last) {
        work_.assign(carry_);
        work_.append(input);
        out_.clear();
        std::size_t pos = 0;
        const std::string_view work(work_);
        for (;;) {
            // The patterns are short and begin with a rare-enough "<": a first-character scan
            // beats a general substring search that sets itself up on every call.
            const std::size_t at = work.find(from_, pos);
            if (at == std::string_view::npos) {
                break;
            }
            out_.append(work, pos, at - pos);
            out_.append(to_);
            pos = at + from_.size();
        }
        std::size_t undecided = work_.size();
        if (!last) {
            const std::size_t tail = from_.size() - 1;
            undecided = std::max(pos, work_.size() > tail ? work_.size() - tail : 0);
        }
        out_.append(work_, pos, undecided - pos);
        carry_.assign(work_, undecided);
        return out_;
    }

  private:
    std::string_view from_;
    std::string_view to_;
    std::string carry_;
    std::string work_;
    std::string out_;
};

// The field split as a state machine, so that it can take its text in pieces. Each finished
// field goes to `emit` as a view that is valid only during the call.
class FieldSplitter {
  public:
    template <class Emit>
    void Feed(std::string_view text, Emit&& emit) {
        if (ended_) {
            return;
        }
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) {
            text = text.substr(0, nul);
            ended_ = true;
        }
        const std::size_t size = text.size();
        std::size_t i = 0;
        while (i < size) {
            const char c = text[i];
            switch (state_) {
                case State::SkipBeforeField:
                case State::AfterDelimiter:
                    if (IsBlank(c)) {
                        state_ = State::SkipBeforeField;
                        ++i;
                    } else {
                        BeginField(c, i);
                    }
                    break;
                case State::Plain: {
                    std::size_t end = i;
                    while (end < size && !IsBlank(text[end]) && text[end] != '|') {
                        ++end;
                    }
                    field_.append(text, i, end - i);
                    i = end;
                    if (i < size) {
                        EndField(emit);  // the blank or "|" is looked at in the next state
                    }
                    break;
                }
                case State::Quoted: {
                    const std::size_t quote = text.find('"', i);
                    const std::size_t end = quote == std::string_view::npos ? size : quote;
                    field_.append(text, i, end - i);
                    i = end;
                    if (i < size) {
                        state_ = State::QuoteSeen;
                        ++i;
                    }
                    break;
                }
                case State::QuoteSeen:
                    if (c == '"') {  // a doubled quote stands for one
                        field_ += '"';
                        state_ = State::Quoted;
                        ++i;
                    } else {
                        EndField(emit);
                    }
                    break;
                case State::AfterField:
                    if (IsBlank(c)) {
                        ++i;
                    } else if (c == '|') {
                        state_ = State::AfterDelimiter;
                        ++i;
                    } else {
                        BeginField(c, i);
                    }
                    break;
            }
        }
        if (ended_) {
            Finish(emit);
        }
    }

    // The end of the text.
    template <class Emit>
    void Finish(Emit&& emit) {
        switch (state_) {
            case State::Plain:
            case State::Quoted:  // an unclosed quote runs to the end
            case State::QuoteSeen:
                EndField(emit);
                break;
            case State::AfterDelimiter:  // "|" as the very last character
                emit(std::string_view());
                break;
            case State::SkipBeforeField:
            case State::AfterField:
                break;
        }
        state_ = State::SkipBeforeField;
        ended_ = true;
    }

  private:
    enum class State {
        SkipBeforeField,  // blanks at the start or after a "|" that has text after it
        AfterDelimiter,   // a "|" just read, nothing after it yet
        Plain,
        Quoted,
        QuoteSeen,  // closing quote, unless another quote follows
        AfterField,
    };

    void BeginField(char c, std::size_t& i) {
        field_.clear();
        if (c == '"') {
            state_ = State::Quoted;
            ++i;
        } else {
            state_ = State::Plain;
        }
    }

    template <class Emit>
    void EndField(Emit&& emit) {
        emit(std::string_view(field_));
        state_ = State::AfterField;
    }

    State state_ = State::SkipBeforeField;
    bool ended_ = false;
    std::string field_;
};

std::string MakeLine(std::string_view number, std::string_view name, std::string_view score) {
    std::string line;
    line.reserve(std::max<std::size_t>(number.size(), 5) + std::max<std::size_t>(score.size(), 7) +
                 1 + name.size());
    line += PadRight(number, 5);
    line += PadRight(score, 7);
    line += ' ';
    const std::size_t nameAt = line.size();
    line += name;
    std::replace(line.begin() + static_cast<std::ptrdiff_t>(nameAt), line.end(), '_', ' ');
    return line;
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    auto emit = [&fields](std::string_view field) { fields.emplace_back(field); };
    FieldSplitter splitter;
    splitter.Feed(text, emit);
    splitter.Finish(emit);
    return fields;
}

std::vector<std::string> ParseListPage(std::string_view body) {
    const std::string_view table = CutTable(body);
    std::array<StreamReplacer, 4> replacers = {
        StreamReplacer("<tr><td>", "|"),
        StreamReplacer("</td><td style=\"background:#5f5\">", "|"),
        StreamReplacer("</td><td>", "|"),
        StreamReplacer("</td></tr>", ""),
    };

    // Cells 1 to 3 of the current row; a row becomes a line when its tenth field arrives,
    // so fields after the last full row are dropped.
    std::vector<std::string> lines;
    std::array<std::string, 3> cells;
    std::size_t fieldInRow = 0;
    auto emit = [&](std::string_view field) {
        if (fieldInRow < cells.size()) {
            cells[fieldInRow].assign(field);
        }
        if (++fieldInRow == kFieldsPerRow) {
            lines.push_back(MakeLine(cells[0], cells[1], cells[2]));
            fieldInRow = 0;
        }
    };

    FieldSplitter splitter;
    std::string replaced;
    std::size_t offset = 0;
    bool last = false;
    while (!last) {
        const std::size_t take = std::min(kChunkSize, table.size() - offset);
        std::string_view piece = table.substr(offset, take);
        offset += take;
        last = offset == table.size();
        for (StreamReplacer& replacer : replacers) {
            piece = replacer.Process(piece, last);
        }
        replaced.assign(piece);
        std::replace(replaced.begin(), replaced.end(), ' ', '_');  // the fifth replacement
        splitter.Feed(replaced, emit);
    }
    splitter.Finish(emit);
    return lines;
}

}  // namespace vr
