#pragma once
// A long run's progress for a person at a terminal: one line on standard error, rewritten in
// place ("12/50 <title>"), ended with a line feed when the run is over, so that whatever is
// printed next starts on a line of its own.

#include <cstddef>
#include <ostream>
#include <string_view>

namespace vr {

class ProgressLine {
  public:
    // Writes to `err` only when `shown`; a line is cut to `columns` - 1 characters, because a
    // line that wraps cannot be rewritten with a carriage return.
    ProgressLine(std::ostream& err, bool shown, std::size_t columns);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // "done/count title"; `titleUtf8` is text from the site and goes through PrintableText.
    void Show(std::size_t done, std::size_t count, std::string_view titleUtf8);
    // Ends the line (once); nothing when nothing was shown.
    void End();

  private:
    std::ostream& err_;
    bool shown_;
    std::size_t columns_;
    bool open_ = false;
};

}  // namespace vr
