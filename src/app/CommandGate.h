#pragma once
// The one door every command of the window passes: menu items, selector events, the overlap
// window's buttons, whether they come from the mouse, the keyboard, a shortcut, a queued
// signal or a screen reader's action. While one command runs, or a page is being fetched, the
// door is shut and another command is dropped: a fetch runs an event loop of its own, and a
// second fetch started from inside it would use the same HTTP client at the same time.

#include <utility>

#include "site/PageSource.h"

namespace vr {

class CommandGate {
  public:
    CommandGate() = default;
    CommandGate(const CommandGate&) = delete;
    CommandGate& operator=(const CommandGate&) = delete;

    // Whether a command or a page fetch is under way.
    bool Busy() const { return held_ > 0; }

    // Runs `command` with the door shut, unless it is shut already; says whether it ran.
    template <class Command>
    bool Pass(Command&& command) {
        if (Busy()) {
            return false;
        }
        const Hold hold(*this);
        std::forward<Command>(command)();
        return true;
    }

    // `source`, shutting the door for each fetch it makes; the gate must outlive it.
    PageSource Watch(PageSource source);

  private:
    class Hold {
      public:
        explicit Hold(CommandGate& gate) : gate_(gate) { ++gate_.held_; }
        ~Hold() { --gate_.held_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        CommandGate& gate_;
    };

    int held_ = 0;
};

}  // namespace vr
