#pragma once
// The model of one list pane: lines of Windows-1251 text. The whole text is one contiguous
// string (every line followed by CR LF) with an index of line starts, so "its whole text" is
// a reference and "line i" a slice. A line holding CR LF counts as two lines, as it would on
// screen; a lone CR or LF stays inside its line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/FileIO.h"

namespace vr {

// What a view of the pane hears about.
class PaneListener {
  public:
    virtual ~PaneListener() = default;
    // The content changed; when no bracket is open the view refreshes soon (coalesced).
    virtual void PaneContentChanged() = 0;
    // The outermost update bracket closed: refresh now.
    virtual void PaneUpdateEnded() = 0;
    // Put the caret at the start, select nothing, scroll the start into view.
    virtual void PaneCaretReset() = 0;
};

class ListPane {
  public:
    ListPane() = default;
    ListPane(const ListPane&) = delete;
    ListPane& operator=(const ListPane&) = delete;

    void Clear();
    // Adds the line (up to its first NUL) and CR LF at the end of the text.
    void Append(std::string_view line);
    std::size_t LineCount() const { return starts_.size(); }
    // Line `index` counted from 0, without its line break.
    std::string_view Line(std::size_t index) const;
    // Every line followed by CR LF; empty when there are no lines.
    const std::string& Text() const { return text_; }

    // Replaces the content by a file's text: CR LF, a lone CR and a lone LF each become
    // CR LF, the first NUL ends the text, nothing is added after a last line without a break.
    void SetFileText(std::string_view raw);
    // Replaces the content by a text already in the pane's form (see PaneText), taken over
    // without a copy.
    void SetText(std::string&& text);
    // Takes over the lines of `from` (left empty) without copying them: a pane filled off the
    // window's thread, or away from any view, becomes this one's content in one change.
    void TakeContent(ListPane& from);
    // Room for `bytes` of text and `lines` lines, so that appending them moves nothing.
    void Reserve(std::size_t bytes, std::size_t lines);
    // SetFileText of the whole file; throws FileError "Cannot open file ..." and then leaves
    // the content as it was.
    void LoadFromFile(const std::filesystem::path& path);
    // Writes the whole text; atomic (see WriteWholeFileAtomic).
    void SaveToFile(const std::filesystem::path& path, ByteSink* sink = nullptr) const;

    void ResetCaret();

    // Update brackets nest; the view redraws once when the outermost one closes.
    void BeginUpdate();
    void EndUpdate();
    bool InUpdate() const { return updateDepth_ > 0; }

    void SetListener(PaneListener* listener) { listener_ = listener; }
    // Goes up on every change of the content: what was made from the pane is stale when it
    // has moved on.
    std::uint64_t Version() const { return version_; }

  private:
    void IndexFrom(std::size_t offset);
    void Changed();

    std::string text_;
    std::vector<std::size_t> starts_;  // offset of every line's first character
    int updateDepth_ = 0;
    std::uint64_t version_ = 0;
    PaneListener* listener_ = nullptr;
};

// A file's text in the pane's form: CR LF, a lone CR and a lone LF each become CR LF, the
// first NUL ends the text.
std::string PaneText(std::string_view raw);
// The same in place; a text that already is in the pane's form is not copied.
void MakePaneText(std::string& text);

// RAII form of an update bracket: closes also when an exception passes.
class UpdateBracket {
  public:
    explicit UpdateBracket(ListPane& pane) : pane_(pane) { pane_.BeginUpdate(); }
    ~UpdateBracket() { pane_.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

  private:
    ListPane& pane_;
};

}  // namespace vr
