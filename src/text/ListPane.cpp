#include "text/ListPane.h"

#include <stdexcept>
#include <utility>

namespace vr {

namespace {

std::string_view UpToNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool EndsWithBreak(const std::string& text) {
    return text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n';
}

}  // namespace

void ListPane::Clear() {
    text_.clear();
    starts_.clear();
    Changed();
}

void ListPane::Append(std::string_view line) {
    line = UpToNul(line);
    // A file's last line may lack its break; the new line must not run into it.
    if (!text_.empty() && !EndsWithBreak(text_))
        text_ += "\r\n";
    const std::size_t offset = text_.size();
    text_.append(line);
    text_ += "\r\n";
    IndexFrom(offset);
    Changed();
}

std::string_view ListPane::Line(std::size_t index) const {
    if (index >= starts_.size())
        throw std::out_of_range("ListPane::Line: no such line");
    const std::size_t begin = starts_[index];
    std::size_t end;
    if (index + 1 < starts_.size()) {
        end = starts_[index + 1] - 2;
    } else {
        end = EndsWithBreak(text_) ? text_.size() - 2 : text_.size();
    }
    return std::string_view(text_).substr(begin, end - begin);
}

std::string PaneText(std::string_view raw) {
    raw = UpToNul(raw);
    std::string text;
    text.reserve(raw.size() + raw.size() / 16);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

void MakePaneText(std::string& text) {
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    // Text whose every break is already CR LF stays where it is; others are rebuilt.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        } else if (c == '\r' || c == '\n') {
            text = PaneText(text);
            return;
        }
    }
}

void ListPane::SetFileText(std::string_view raw) {
    SetText(PaneText(raw));
}

void ListPane::SetText(std::string&& text) {
    text_ = std::move(text);
    starts_.clear();
    IndexFrom(0);
    Changed();
}

void ListPane::TakeContent(ListPane& from) {
    text_ = std::move(from.text_);
    starts_ = std::move(from.starts_);
    from.text_.clear();
    from.starts_.clear();
    from.Changed();
    Changed();
}

void ListPane::Reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    starts_.reserve(lines);
}

void ListPane::LoadFromFile(const std::filesystem::path& path) {
    // Read first: a file that cannot be read leaves the pane as it was.
    SetFileText(ReadWholeFile(path));
}

void ListPane::SaveToFile(const std::filesystem::path& path, ByteSink* sink) const {
    WriteWholeFileAtomic(path, text_, sink);
}

void ListPane::ResetCaret() {
    if (listener_)
        listener_->PaneCaretReset();
}

void ListPane::BeginUpdate() {
    ++updateDepth_;
}

void ListPane::EndUpdate() {
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0 && listener_)
        listener_->PaneUpdateEnded();
}

// Adds the starts of the lines in text_ from `offset` on; `offset` is the start of a line
// (0 or just after a CR LF), so only the new part is scanned.
void ListPane::IndexFrom(std::size_t offset) {
    const std::string_view text(text_);
    std::size_t start = offset;
    while (start < text.size()) {
        starts_.push_back(start);
        const std::size_t brk = text.find("\r\n", start);
        if (brk == std::string_view::npos)
            break;
        start = brk + 2;
    }
}

void ListPane::Changed() {
    ++version_;
    if (listener_)
        listener_->PaneContentChanged();
}

}  // namespace vr
