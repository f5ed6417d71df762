#pragma once
// The program's command line: the window's one setting, and the commands that run a session
// without any window (for scheduled jobs and machines without a display). Needs Qt Core only.

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

#include "site/PageSource.h"
#include "site/SiteAccess.h"

namespace vr {

// What the command line asks for.
struct Invocation {
    enum class Kind {
        Window,   // open the window
        Command,  // run `command` without a window
        Done,     // help, version or a usage error was printed; exit with `status`
    };
    Kind kind = Kind::Window;
    int status = 0;
    std::string siteRoot;
    bool siteRootGiven = false;  // --site-root was on the command line
    SiteAccess access;           // --ca-file, --proxy, --no-proxy
    QString command;             // "catalogue", "match", "find" or "overlap"
    QStringList operands;        // the command's positional operands
    bool json = false;
    bool quiet = false;     // --quiet: no progress on standard error
    bool matrix = false;    // --matrix: overlap's text as the wide matrix
    bool progress = false;  // overlap's progress on `err`: main sets it for a terminal
    QString file1;          // --file1, --file2: lists from text files
    QString file2;
    QString outputDir;         // --output-dir: where "Результаты поиска" goes
    QString csvFile;           // --csv: where overlap writes its figures
    QString historyFile;       // --history FILE; empty: DefaultHistoryPath()
    bool noHistory = false;    // --no-history: nothing recorded, nothing read
    bool offline = false;      // --offline: a page that cannot be fetched comes from the history
    bool findHistory = false;  // find … --history: the name's place in every recorded version
    bool all = false;          // find … --all: every list of the catalogue
    QString from;              // changes --from ID|TIME
    QString to;                // changes --to ID|TIME
    QString language;          // --lang ru|uk|en: the window's language; empty: not given
};

// Exit statuses of the commands.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // also find's "on neither list"
inline constexpr int kExitUsage = 2;

// Reads the arguments (the program name first; from ArgumentsFromArgv, so that paths keep
// their bytes). Which options and operands each command takes is one table. Help and version
// go to `out`, usage errors to `err` as one line each; help or version that cannot be written
// is exit 1 with "Stream write error.".
Invocation ParseCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err);

// Runs the command; its results go to `out`, a failure to `err` with the text the window
// would show (control characters replaced, as everything printed for a terminal). Output that
// cannot be written in full is a failure: "Stream write error.". Without a page source the
// session fetches through its own HTTP client, reaching the site as `invocation.access` says
// (a --ca-file that cannot be read fails before any fetch). A page that gave nothing is one
// line "warning: …" on `err` (PageWarning.h); it changes no exit status. With
// `invocation.progress` overlap shows "12/50 <title>" on `err` as one line rewritten in place.
int RunCommand(const Invocation& invocation, std::ostream& out, std::ostream& err,
               PageSource pageSource = {});

// The text of --help.
QString HelpText();

}  // namespace vr
