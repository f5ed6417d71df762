#pragma once
// Failures reach the user at one place per handler: the handler's body runs inside Guarded,
// which turns any exception into one report. Tests put their own reporter in place, so no
// test ever opens a modal dialog.

#include <QString>
#include <exception>
#include <functional>
#include <new>

#include "session/FailureText.h"
#include "site/PageSource.h"

namespace vr {

// Shows one failure text (already in its final form, full stop included).
using ErrorReporter = std::function<void(const QString& text)>;

// The text shown for an exception message (UTF-8): a full stop is added when the last
// character sorts after ".".
QString ErrorText(const char* message);

// The caption of a failure box: the program's file name without its extension in the original
// language, the window's title in a translated one.
QString ErrorCaption();

// The text a message box shows: a message longer than kShownLength characters keeps its
// start and its end with "…" between them.
inline constexpr qsizetype kShownLength = 600;
QString ShownText(const QString& text);

// The reporter the program uses: a modal message box with the critical icon, plain text only;
// the whole of a shortened message is in the box's details.
void ShowErrorBox(const QString& text);

// Runs `body`; an exception that leaves it is reported and goes no further. A fetch the user
// cancelled ends it as a failure does, without a report: the user knows.
template <class Body>
void Guarded(const ErrorReporter& report, Body&& body) {
    try {
        body();
    } catch (const FetchCancelled&) {
    } catch (const std::bad_alloc&) {
        report(ErrorText(kOutOfMemory));
    } catch (const std::exception& e) {
        report(ErrorText(e.what()));
    } catch (...) {
        report(ErrorText("Unexpected failure"));
    }
}

}  // namespace vr
