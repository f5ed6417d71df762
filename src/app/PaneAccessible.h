#pragma once
// What a screen reader sees of a pane view: read-only multi-line text with the view's caret
// and selection, read through Qt's text interface by offsets over the shown text.

#include <cstdint>

namespace vr {

// The most characters one read of a pane's text hands out. A whole-text read of a pane up to
// this long gets all of it; of a longer pane, the first this many characters, so no client
// holds the window while hundreds of megabytes are converted. Every range stays readable.
inline constexpr std::int64_t kPaneReadLimit = 16 * 1024 * 1024;
std::int64_t PaneReadLimit();
// Lets a test try the cut-over with a small pane; 0 puts kPaneReadLimit back.
void SetPaneReadLimit(std::int64_t characters);

// Makes Qt ask for this interface for every PaneView; once is enough, more is harmless.
void InstallPaneAccessible();

}  // namespace vr
