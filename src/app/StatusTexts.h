#pragma once
// The core's reports (StatusText, FiguresText, PageWarning) as the window shows them: the
// core's own UTF-8 text while the window speaks its original language, else the same report
// made from the translated templates, which count with Qt's plural forms.

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "session/Choosers.h"
#include "session/FindMe.h"
#include "session/PageWarning.h"
#include "session/Session.h"

namespace vr {

// `original` (UTF-8) in the original language, else `translation`.
QString Translated(const std::string& original, const QString& translation);

class StatusTexts {
    Q_DECLARE_TR_FUNCTIONS(vr::StatusTexts)

  public:
    static QString Loaded(Side side, std::size_t lines, const ListOrigin& origin);
    static QString Matched(const MatchFigures& figures, const std::filesystem::path& folder);
    static QString FindFigures(int listNumber, std::size_t matches, std::size_t selected,
                               const std::optional<Standing>& standing);
    // "Warning: …." as the status line says it under a command's report.
    static QString Warning(const PageWarning& warning);
    // "N строк" as the panes' marks and the changes dialog count lines.
    static QString Lines(std::size_t count);
    // A failure message of the core (English, as the command line prints it) in the window's
    // language: the known forms are said again from their templates, others stay as they are.
    static QString Failure(const QString& text);
};

}  // namespace vr
