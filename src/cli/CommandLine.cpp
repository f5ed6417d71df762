// The command line in one file: the table of commands, options and operands, the parser that
// reads it, the help text that describes it, and the runner of each command the table points
// at. It is longer than our other files because all of these change together when a command or
// an option is added; what the commands print lives in CommandOutput.
#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cli/ArgumentBytes.h"
#include "cli/CommandOutput.h"
#include "cli/HistoryOutput.h"
#include "cli/ProgressLine.h"
#include "cli/SiteRootOption.h"
#include "cli/StandardStreams.h"
#include "session/FailureText.h"
#include "session/FindEverywhere.h"
#include "session/FindMe.h"
#include "session/ListRecorder.h"
#include "session/NameOverTime.h"
#include "session/OverlapCsv.h"
#include "session/Session.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"
#include "text/TerminalText.h"
#include "text/TypedText.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

// More than any bundle of certificate authorities holds.
constexpr std::size_t kMaxCaFileBytes = std::size_t{16} << 20;

// --- the commands ---

// A path option's value as the bytes the shell gave. ParseCommandLine has refused a value
// that names no path; one that slipped past it must not quietly become the current folder.
fs::path PathOf(const QString& value) {
    // An empty value is no failure here: it walks to the end and gives an empty path, which is how
    // an --output-dir that was not given reaches RunMatch.
    std::optional<fs::path> path = ArgumentPath(value);
    if (!path) {
        throw std::invalid_argument("\"" + ArgumentText(value) + "\" is no path a file can have");
    }
    return std::move(*path);
}

// What names the result files of a list from a file: the file's name without its folder. A
// name that is no UTF-8 is taken to be in the program's own code page already.
std::string FileListName(const fs::path& file) {
    // On Linux native() is the raw byte string, so a name in any encoding gets here unchanged.
    // "/tmp/in1.txt" gives "in1.txt".
    const std::string name = file.filename().native();
    return IsValidUtf8(name) ? Utf8ToCp1251(name) : name;
}

// Where one list comes from: a text file, or an operand (a title or a page address).
struct ListSource {
    // Decides which kind of source this is: when set, operand stays empty; when not set, operand
    // and name hold the same text.
    std::optional<fs::path> file;
    std::string operand;  // Windows-1251
    std::string name;     // what the result names use, Windows-1251
};

// Fills the two list panes as the command line names them: --file1/--file2 or the operands
// from `next` on. Returns the texts the result names are made of.
std::pair<std::string, std::string> LoadLists(const Invocation& invocation, qsizetype next,
                                              Session& session) {
    std::vector<ListSource> lists;
    // The order is fixed, list 1 and then list 2, and an operand is used up only for a list
    // without a file. With --file1 a.txt and the single operand T, list 1 is the file and list 2
    // takes T.
    for (const QString& file : {invocation.file1, invocation.file2}) {
        ListSource list;
        if (!file.isEmpty()) {
            list.file = PathOf(file);
            list.name = FileListName(*list.file);
        } else {
            // at() needs the operand to be there. OperandsError has already compared their number
            // with the files given, so next cannot run past the end for an invocation that
            // ParseCommandLine accepted.
            list.operand = Utf8ToCp1251(ArgumentText(invocation.operands.at(next++)));
            list.name = list.operand;
        }
        lists.push_back(std::move(list));
    }
    // Titles are found in the catalogue; addresses and files need no catalogue.
    const bool needsCatalogue = std::any_of(lists.begin(), lists.end(), [](const ListSource& l) {
        return !l.file && !IsPageAddress(l.operand);
    });
    // Has to come before the lists are loaded, because a title is looked up in the catalogue. Two
    // files, or a file and an address, skip it and so do not depend on the catalogue page.
    if (needsCatalogue) {
        session.StartUp();
    }
    // Two files go to the session in one call; any other mix is loaded one side at a time below,
    // the first list before the second.
    if (lists[0].file && lists[1].file) {
        session.ListsFromFiles(*lists[0].file, *lists[1].file);
        return {lists[0].name, lists[1].name};
    }
    for (const Side side : {Side::First, Side::Second}) {
        const ListSource& list = lists[side == Side::First ? 0 : 1];
        if (list.file) {
            session.ListFromFile(side, *list.file);
        } else {
            session.ListFromOperand(side, list.operand);
        }
    }
    return {lists[0].name, lists[1].name};
}

int RunCatalogue(const Invocation& invocation, Session& session, HistoryRecorder* /*history*/,
                 std::ostream& out, std::ostream& /*err*/) {
    session.StartUp();
    PrintCatalogue(session.Entries(), invocation.json, out);
    return kExitDone;
}

// LoadLists has to run first: it fills the panes that MatchLists then compares, and its two
// returned texts become the names of the result files. The operands are read from index 0, since
// match has no name in front of them.
int RunMatch(const Invocation& invocation, Session& session, HistoryRecorder* /*history*/,
             std::ostream& out, std::ostream& /*err*/) {
    const auto [first, second] = LoadLists(invocation, 0, session);
    const MatchOutcome outcome = session.MatchLists(first, second, PathOf(invocation.outputDir));
    PrintMatch(session.FiguresOf(outcome), outcome.files, invocation.json, out);
    return kExitDone;
}

// Names the pages that failed on `err`, one line each, as overlap does.
void PrintFailures(const std::vector<ListFailure>& failed, std::ostream& err) {
    // Titles are held in Windows-1251 and messages are not, so only the title is converted before
    // the two are joined.
    for (const ListFailure& failure : failed) {
        err << PrintableText(Cp1251ToUtf8(failure.title) + ": " + failure.message) << '\n';
    }
}

// Every list of the catalogue fetched as overlap fetches them, with the same progress line.
AllListsOutcome FetchAllLists(const Invocation& invocation, Session& session, std::ostream& err) {
    session.StartUp();
    ProgressLine progress(err, invocation.progress, StandardErrorColumns());
    // The callback gets an index from 0 and shows it from 1, so the first of 50 lists reads 1/50.
    // It returns true each time, so it never asks for the fetching to stop.
    AllListsOutcome outcome = session.AllLists(
        [&progress](std::size_t index, std::size_t count, const std::string& title) {
            progress.Show(index + 1, count, Cp1251ToUtf8(title));
            return true;
        });
    // The progress line is ended before anything else is printed, so results and failures do not
    // land on the same terminal line.
    progress.End();
    return outcome;
}

// The --all form of find, reached from RunFind. It fetches every list, builds one index over those
// that arrived and looks the name up once. The operand is used in two forms: converted by
// NameToCp1251 for the search, and as UTF-8 text for the printout.
int RunFindAll(const Invocation& invocation, Session& session, std::ostream& out,
               std::ostream& err) {
    const std::string name = NameToCp1251(ArgumentText(invocation.operands.at(0)));
    const AllListsOutcome outcome = FetchAllLists(invocation, session, err);
    // The titles that failed go into the index beside the lists, because PrintFindEverywhere is
    // given only the result of Find and not the outcome itself.
    const EverywhereIndex index(ListsToSearch(session.Sources(), outcome), FailedTitles(outcome));
    const EverywhereResult found = index.Find(name);
    PrintFindEverywhere(ArgumentText(invocation.operands.at(0)), found, invocation.json, out);
    // Flushed before the failures are named, so that on a terminal shared by both streams the
    // results stand first, and so that lost output ends the command here with an exception.
    FlushOrThrow(out);
    PrintFailures(outcome.failed, err);
    // As plain find: the status says whether the name is anywhere.
    return found.specialties.empty() ? kExitFailure : kExitDone;
}

// Loads two lists, looks the name up in both and, with --history, adds its place in the recorded
// versions. The status is fixed from the two current lists before any history is read, so a name
// that stands only in older versions still gives kExitFailure.
int RunFind(const Invocation& invocation, Session& session, HistoryRecorder* history,
            std::ostream& out, std::ostream& err) {
    if (invocation.all) {
        return RunFindAll(invocation, session, out, err);
    }
    const std::string name = NameToCp1251(ArgumentText(invocation.operands.at(0)));
    // The list operands start at 1, after the name. The returned texts are dropped, as they serve
    // only to name result files and find writes none.
    LoadLists(invocation, 1, session);
    const PaneSet& panes = session.Panes();
    const FindResult found = FindApplicant(panes.list1, panes.list2, name);
    // As grep does: a script can ask "is the name anywhere" of the status alone.
    const int status = found.list1 || found.list2 ? kExitDone : kExitFailure;
    // Past this point history is not null: ParseCommandLine refuses find --history together with
    // --no-history, and RunCommand passes a null pointer only for --no-history.
    if (!invocation.findHistory) {
        PrintFind(found, invocation.json, out);
        return status;
    }
    // The name's place in every recorded version of the two lists just loaded (and recorded).
    const History& store = history->Store();
    // Index 0 is list 1 and index 1 is list 2. An entry stays empty when the side has no loaded
    // identity, the store is not available or the list was never recorded; the command still
    // prints what it found.
    std::vector<PlaceAt> places[2];
    for (const Side side : {Side::First, Side::Second}) {
        const std::optional<ListIdentity> identity = session.LoadedList(side);
        const std::optional<ListId> list =
            identity && store.Available() ? RecordedList(store, *identity) : std::nullopt;
        if (list) {
            places[side == Side::First ? 0 : 1] = PlacesOverTime(store, *list, name);
        }
    }
    // With --json the output has to stay one document, so the places are handed to PrintFind as
    // extra keys of the same object. As text they simply follow the usual printout.
    if (invocation.json) {
        PrintFind(found, true, out,
                  QJsonObject{{QStringLiteral("list1"), PlacesJson(places[0])},
                              {QStringLiteral("list2"), PlacesJson(places[1])}});
        return status;
    }
    PrintFind(found, false, out);
    PrintPlaces(1, places[0], out);
    PrintPlaces(2, places[1], out);
    return status;
}

// The operand's list, or the one failure that says why there is no single one.
ListInfo OneListNamed(const History& history, const QString& operand, const std::string& siteRoot) {
    // Exactly one match is accepted. None and several each throw with a text of their own, which
    // RunCommand prints on standard error before it returns kExitFailure. Picking one of several
    // instead would show the versions of a list the user may not have meant.
    const std::vector<ListInfo> lists = ListsNamed(history, operand, siteRoot);
    if (lists.empty()) {
        throw std::runtime_error("No list \"" + ArgumentText(operand) + "\" in the history \"" +
                                 history.File().string() + "\"");
    }
    if (lists.size() > 1) {
        throw std::runtime_error("\"" + ArgumentText(operand) + "\" names " +
                                 std::to_string(lists.size()) +
                                 " lists of the history; give the list's address instead");
    }
    return lists.front();
}

// Answers from the recorder's store alone. The pointer can be used without a test because the
// command's row sets readsHistory, and ParseCommandLine refuses --no-history for such a row.
int RunHistory(const Invocation& invocation, Session& /*session*/, HistoryRecorder* recorder,
               std::ostream& out, std::ostream& /*err*/) {
    const History& history = recorder->Store();
    // This is where the notice of an unusable history is reported: RunCommand gives the recorder
    // of such a command no Say function, so there was no warning earlier.
    if (!history.Available()) {
        throw HistoryError(history.Notice());
    }
    // No operand means every list of the history. An operand gives a vector of one element, so
    // PrintHistory has a single form to deal with.
    const std::vector<ListInfo> lists =
        invocation.operands.isEmpty()
            ? history.Lists()
            : std::vector<ListInfo>{
                  OneListNamed(history, invocation.operands.constFirst(), invocation.siteRoot)};
    PrintHistory(history, lists, invocation.json, out);
    return kExitDone;
}

// Finds the one list first, then the two versions within it, then prints what differs. As in
// RunHistory, the recorder is never null here, because --no-history is refused for this command.
int RunChanges(const Invocation& invocation, Session& /*session*/, HistoryRecorder* recorder,
               std::ostream& out, std::ostream& /*err*/) {
    const History& history = recorder->Store();
    if (!history.Available()) {
        throw HistoryError(history.Notice());
    }
    const ListInfo list =
        OneListNamed(history, invocation.operands.constFirst(), invocation.siteRoot);
    // An end that is not given stays empty, which leaves the choice of that version to
    // History::Changes; --from and --to can be given separately.
    std::optional<SnapshotId> from;
    std::optional<SnapshotId> to;
    if (!invocation.from.isEmpty()) {
        // The text is resolved within the list found above, so the list has to be known before the
        // versions are.
        from = SnapshotNamed(history, list, invocation.from);
    }
    if (!invocation.to.isEmpty()) {
        to = SnapshotNamed(history, list, invocation.to);
    }
    PrintChanges(list, history.Changes(list.id, from, to), invocation.json, out);
    return kExitDone;
}

// Fetches every list, writes the CSV file if one is asked for, prints the figures and only then
// names the pages that failed. Those pages do not stop the command, but one of them is enough to
// make the status kExitFailure, even though the figures of the others were printed.
int RunOverlap(const Invocation& invocation, Session& session, HistoryRecorder* /*history*/,
               std::ostream& out, std::ostream& err) {
    session.StartUp();
    ProgressLine progress(err, invocation.progress, StandardErrorColumns());
    const OverlapMap map = session.OverlapOfAll(
        [&progress](std::size_t index, std::size_t count, const std::string& title) {
            progress.Show(index + 1, count, Cp1251ToUtf8(title));
            return true;
        });
    progress.End();
    // The file first: a reader of the printout that goes away early must not cost the file.
    if (!invocation.csvFile.isEmpty()) {
        WriteWholeFileAtomic(PathOf(invocation.csvFile), PairsCsv(map));
    }
    // Json is tested before Matrix, but the order decides nothing for a parsed command line, where
    // --json and --matrix together are refused.
    PrintOverlap(map,
                 invocation.json     ? OverlapForm::Json
                 : invocation.matrix ? OverlapForm::Matrix
                                     : OverlapForm::Pairs,
                 out);
    // As in RunFindAll, the figures are out before the failures are named, and an output that was
    // lost throws here.
    FlushOrThrow(out);
    PrintFailures(map.failed, err);
    return map.failed.empty() ? kExitDone : kExitFailure;
}

// --- the command line: one table of commands, their options and their operands ---

// The commands' options, in the order their checks report them.
enum OptionBit : unsigned {
    // One bit each, so that a command's options fit into one number and a test is a single AND.
    // The changes command takes kJson | kFrom | kTo, which is 1 + 128 + 256 = 385.
    kJson = 1u << 0,
    kFile1 = 1u << 1,
    kFile2 = 1u << 2,
    kOutputDir = 1u << 3,
    kCsv = 1u << 4,
    kQuiet = 1u << 5,
    kMatrix = 1u << 6,
    kFrom = 1u << 7,
    kTo = 1u << 8,
    kAll = 1u << 9,
    kLang = 1u << 10,
};

// Options every command takes (--lang is the window's and changes nothing for a command).
constexpr unsigned kEveryCommand = kQuiet | kLang;
// Options that go without a command too.
constexpr unsigned kWindowOptions = kLang;

// One option of the commands. A new one needs a bit, a row in kOptions, a case in SwitchField or
// ValueField and a place in some command's options. For a switch the value of path has no effect,
// because ParseCommandLine moves on to the next row before it tests paths.
struct OptionRow {
    OptionBit bit;
    const char* name;
    const char* valueName;  // nullptr: a switch
    bool path = true;       // the value names a file or folder
};

// The loops in ParseCommandLine go through the rows in this order and stop at the first that does
// not fit, so with several wrong options the earliest row here is the one named, whatever the
// order on the command line.
constexpr OptionRow kOptions[] = {
    {.bit = kJson, .name = "json", .valueName = nullptr},
    {.bit = kFile1, .name = "file1", .valueName = "PATH"},
    {.bit = kFile2, .name = "file2", .valueName = "PATH"},
    {.bit = kOutputDir, .name = "output-dir", .valueName = "DIR"},
    {.bit = kCsv, .name = "csv", .valueName = "FILE"},
    {.bit = kQuiet, .name = "quiet", .valueName = nullptr},
    {.bit = kMatrix, .name = "matrix", .valueName = nullptr},
    {.bit = kFrom, .name = "from", .valueName = "ID|TIME", .path = false},
    {.bit = kTo, .name = "to", .valueName = "ID|TIME", .path = false},
    {.bit = kAll, .name = "all", .valueName = nullptr},
    {.bit = kLang, .name = "lang", .valueName = "ru|uk|en", .path = false},
};

// What a command accepts after its name. OperandsError turns each value into a number of operands:
// none, up to one, exactly one, or a number that depends on the files given and on --all.
enum class Operands {
    None,          // nothing after the command word
    Lists,         // list 1 and list 2, each unless --file1 / --file2 gives it
    NameAndLists,  // a name to find, then the lists
    MaybeOneList,  // a list of the history, or none for all of them
    OneList,       // a list of the history
};

using Runner = int (*)(const Invocation&, Session&, HistoryRecorder* history, std::ostream& out,
                       std::ostream& err);

// One command. readsHistory has two effects: ParseCommandLine refuses --no-history for the
// command, and RunCommand opens the history without a function for warnings, so that the runner
// itself reports a history it cannot use.
struct CommandRow {
    const char* name;
    unsigned options;  // OptionBits
    Operands operands;
    Runner run;
    bool readsHistory = false;  // the command answers from the history alone
};

// Lookup, option checks, operand checks and the list of names in messages all read this table, so
// a new row is enough for them. A row must hold a runner, since RunCommand calls run without a
// test. --quiet and --lang are left out here because kEveryCommand adds them.
constexpr CommandRow kCommands[] = {
    {.name = "catalogue", .options = kJson, .operands = Operands::None, .run = RunCatalogue},
    {.name = "match",
     .options = kJson | kFile1 | kFile2 | kOutputDir,
     .operands = Operands::Lists,
     .run = RunMatch},
    {.name = "find",
     .options = kJson | kFile1 | kFile2 | kAll,
     .operands = Operands::NameAndLists,
     .run = RunFind},
    {.name = "overlap",
     .options = kJson | kCsv | kMatrix,
     .operands = Operands::None,
     .run = RunOverlap},
    {.name = "history",
     .options = kJson,
     .operands = Operands::MaybeOneList,
     .run = RunHistory,
     .readsHistory = true},
    {.name = "changes",
     .options = kJson | kFrom | kTo,
     .operands = Operands::OneList,
     .run = RunChanges,
     .readsHistory = true},
};

// The comparison is exact, letter case included. The pointer leads into the constant table and
// stays valid for the whole run; null means there is no such command.
const CommandRow* FindCommand(const QString& name) {
    const auto* row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&name](const CommandRow& c) { return name == c.name; });
    return row == std::end(kCommands) ? nullptr : row;
}

// "catalogue, match, find, overlap", or with `lastJoint` " and " before the last.
QString CommandNames(const char* lastJoint) {
    QString names;
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        if (i > 0) {
            // The last of the six rows gets lastJoint in front of it: with " and " the text ends
            // in "overlap, history and changes".
            names += QString::fromLatin1(i + 1 == std::size(kCommands) ? lastJoint : ", ");
        }
        names += QString::fromLatin1(kCommands[i].name);
    }
    return names;
}

// Gives ParseCommandLine the field that a switch sets. The default stands for kJson, so a new
// switch without a case of its own here would turn on JSON output instead.
bool& SwitchField(Invocation& invocation, OptionBit bit) {
    switch (bit) {
        case kQuiet:
            return invocation.quiet;
        case kMatrix:
            return invocation.matrix;
        case kAll:
            return invocation.all;
        default:
            return invocation.json;
    }
}

// The counterpart of SwitchField for options with a value. The default stands for kCsv, so a new
// option without a case here would overwrite the name of the CSV file.
QString& ValueField(Invocation& invocation, OptionBit bit) {
    switch (bit) {
        case kFile1:
            return invocation.file1;
        case kFile2:
            return invocation.file2;
        case kOutputDir:
            return invocation.outputDir;
        case kFrom:
            return invocation.from;
        case kTo:
            return invocation.to;
        case kLang:
            return invocation.language;
        default:
            return invocation.csvFile;
    }
}

// An invocation with nothing left to run, only the status to exit with. The other fields keep
// their defaults.
Invocation Done(int status) {
    Invocation invocation;
    invocation.kind = Invocation::Kind::Done;
    invocation.status = status;
    return invocation;
}

// Prints the message and returns the invocation that ends the program, so a check in
// ParseCommandLine can report and leave in one statement. The message often quotes what the user
// typed, hence PrintableText.
Invocation UsageError(std::ostream& err, const QString& message) {
    err << "vrediteli: " << PrintableText(message.toStdString()) << "\nTry \"vrediteli --help\".\n";
    return Done(kExitUsage);
}

// Help and version: done, unless the text was lost on its way out.
Invocation Printed(std::ostream& out, std::ostream& err) {
    // The stream may still hold the text in its buffer, and a failed write shows only once it is
    // flushed. Testing first could report success for help that never came out.
    out.flush();
    if (!out) {
        err << FailureText(kStreamWriteError) << '\n';
        return Done(kExitFailure);
    }
    return Done(kExitDone);
}

// The window toolkit's own options (-platform xcb, -display :1, ...) are left to it.
void AddToolkitOptions(QCommandLineParser& parser) {
    // They are declared so that parsing does not stop at an unknown option. These also take a
    // value: without that, the xcb of "-platform xcb" would be left as a positional argument and
    // be taken for a command.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                             "geometry", "qwindowgeometry", "title", "qwindowtitle", "icon",
                             "qwindowicon", "style", "stylesheet", "session"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // These stand alone. Giving them a value name would make them swallow the next argument, which
    // may be the command.
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Why the command's operands do not fit its row of the table; nothing when they do.
std::optional<QString> OperandsError(const CommandRow& row, const Invocation& invocation) {
    const QString command = invocation.command;
    const QStringList& operands = invocation.operands;
    if (row.operands == Operands::None) {
        if (!operands.isEmpty()) {
            // Both texts go into one call of arg, which fills the markers in a single pass; an
            // operand that itself holds "%1" is therefore shown as typed. Chained calls would fill
            // it again.
            return QStringLiteral("%1 takes no operand (\"%2\")")
                .arg(command, operands.constFirst());
        }
        return std::nullopt;
    }
    // Both kinds allow at most one operand and differ only in whether none is allowed.
    if (row.operands == Operands::MaybeOneList || row.operands == Operands::OneList) {
        if (operands.isEmpty() && row.operands == Operands::OneList) {
            return QStringLiteral("%1 needs a list: a title, an address or a list file")
                .arg(command);
        }
        if (operands.size() > 1) {
            return QStringLiteral("%1: one list too many (\"%2\")").arg(command, operands.at(1));
        }
        return std::nullopt;
    }
    // Only Lists and NameAndLists get this far, that is match and find. invocation.all can be true
    // only for find, because ParseCommandLine has already refused --all for a command whose row
    // does not have it.
    const bool find = row.operands == Operands::NameAndLists;
    if (invocation.all && (!invocation.file1.isEmpty() || !invocation.file2.isEmpty())) {
        // When both files are given, file1 is the one named.
        return QStringLiteral("find --all looks in every list of the catalogue: --%1 names one")
            .arg(invocation.file1.isEmpty() ? QStringLiteral("file2") : QStringLiteral("file1"));
    }
    if (invocation.all && operands.size() > 1) {
        return QStringLiteral("find --all takes a name and no list (\"%1\")").arg(operands.at(1));
    }
    // Each list without a file needs an operand, and find needs one more for the name. "find X
    // --file1 a.txt" gives lists = 0 + 1 = 1 and needed = 2, so the second list is missing. With
    // --all only the name remains.
    const qsizetype lists = invocation.all ? 0
                                           : (invocation.file1.isEmpty() ? 1 : 0) +
                                                 (invocation.file2.isEmpty() ? 1 : 0);
    const qsizetype needed = lists + (find ? 1 : 0);
    const QString listsNeeded = QStringLiteral(
        "two lists: list 1 (--file1 PATH or a title or address) and list 2 (--file2 PATH or a "
        "title or address)");
    if (operands.size() < needed) {
        if (invocation.all) {
            return QStringLiteral("find --all needs a name");
        }
        return find ? QStringLiteral("find needs a name and ") + listsNeeded
                    : QStringLiteral("match needs ") + listsNeeded;
    }
    // The first needed operands are in use, so the one at index needed is the first too many. For
    // match with both files needed is 0, and operand 0 is the one named.
    if (operands.size() > needed) {
        return QStringLiteral("%1: one list too many (\"%2\")").arg(command, operands.at(needed));
    }
    // Comes after the count, which guarantees that there is a first operand. The name is tested in
    // the form the search uses, since one that is not empty as typed can be empty once normalized.
    if (find && NormalizedForFind(NameToCp1251(ArgumentText(operands.constFirst()))).empty()) {
        return QStringLiteral("find: the name is empty");
    }
    // The runners convert the name with NameToCp1251 and the list operands with Utf8ToCp1251, so
    // each is tested by the check that belongs to its conversion. A byte that was not UTF-8
    // arrives here as U+FFFD, which Windows-1251 does not have, so a list operand holding one is
    // refused.
    for (qsizetype i = 0; i < operands.size(); ++i) {
        const std::string text = ArgumentText(operands.at(i));
        if (find && i == 0 ? !NameFitsCp1251(text) : !FitsCp1251(text)) {
            return QStringLiteral("\"%1\" holds a character that Windows-1251 cannot hold")
                .arg(operands.at(i));
        }
    }
    return std::nullopt;
}

// --ca-file, --proxy and --no-proxy into `access`; why they do not fit, if they do not.
std::optional<QString> ReadSiteAccess(const QCommandLineParser& parser,
                                      const QCommandLineOption& caFile,
                                      const QCommandLineOption& proxy,
                                      const QCommandLineOption& noProxy, SiteAccess& access) {
    if (parser.isSet(caFile)) {
        const QString value = parser.value(caFile);
        // Emptiness is tested separately because ArgumentPath accepts an empty string and returns
        // an empty path for it.
        const std::optional<fs::path> path = value.isEmpty() ? std::nullopt : ArgumentPath(value);
        if (!path) {
            return QStringLiteral("--ca-file \"%1\" is no path a file can have").arg(value);
        }
        // Stored as the bytes of the path, not as text, so a file whose name is not UTF-8 can
        // still be opened. RunCommand tries to read it before the command runs.
        access.caFile = path->native();
    }
    // The two are compared before either is stored. With neither given, access.proxy is left as it
    // was.
    if (parser.isSet(proxy) && parser.isSet(noProxy)) {
        return QStringLiteral("--proxy and --no-proxy exclude each other");
    }
    if (parser.isSet(noProxy)) {
        access.proxy = {.mode = ProxyChoice::Mode::Direct, .url = {}};
    }
    if (parser.isSet(proxy)) {
        const QString value = parser.value(proxy);
        // Parsed here only to refuse a bad address as a usage error; what is stored is the text as
        // given, not the parsed result.
        if (!ParseProxyAddress(value.toStdString())) {
            return QStringLiteral(
                       "--proxy \"%1\" is not a proxy address of the form "
                       "[http://|https://|socks5://...][user:password@]host[:port]")
                .arg(value);
        }
        access.proxy = {.mode = ProxyChoice::Mode::Given, .url = value.toStdString()};
    }
    return std::nullopt;
}

// The warnings of the pages that gave nothing, one line each.
void PrintWarnings(Session& session, std::ostream& err) {
    // RunCommand calls this after a runner that succeeded and also from the handlers of bad_alloc
    // and std::exception, so the warnings gathered before such a failure are still shown.
    for (const PageWarning& warning : session.TakeWarnings()) {
        err << "warning: " << PrintableText(WarningText(warning)) << '\n';
    }
}

// The history's options, which every command takes: --history FILE, --no-history,
// --offline, and find's --history without a FILE (a --history that is last or followed by
// another option), which Marked turns into a switch of its own.
class HistoryArguments {
  public:
    // Runs on the arguments before the parser sees them, because an option of QCommandLineParser
    // either takes a value or does not, and --history can be used both ways. "find X --history"
    // becomes "find X --history-of-name", while "--history h.sqlite" stays as it is. The list is
    // taken by value, so the caller's copy keeps its text.
    static QStringList Marked(QStringList arguments) {
        // Starts at 1 because the first argument is the program's own name.
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& argument = arguments.at(i);
            // Everything after "--" is an operand, even a text that looks like an option, and must
            // not be rewritten.
            if (argument == QLatin1String("--")) {
                break;
            }
            // Both spellings are tested because the parser is set to read "-history" as a long
            // option too. The form "--history=FILE" matches neither and passes unchanged, which is
            // also the way to give a FILE that begins with a dash.
            if (argument != QLatin1String("--history") && argument != QLatin1String("-history")) {
                continue;
            }
            // The next argument counts as the FILE unless it begins with a dash. So in "find
            // --history X" the X is the FILE and not the name; the switch has to come last or
            // before another option.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-'))) {
                ++i;  // its FILE
                continue;
            }
            arguments[i] = QStringLiteral("--") + kSwitch;
        }
        return arguments;
    }

    // The options are members so that Read and Given ask the parser about the same objects that
    // were added here.
    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions({file_, off_, offline_, switch_});
    }

    // Why they do not fit, if they do not.
    std::optional<QString> Read(const QCommandLineParser& parser, Invocation& invocation) const {
        // The three switches are stored first, since the checks below compare them with each other
        // and with the FILE. A failed check leaves them set, but ParseCommandLine then returns a
        // usage error in place of this invocation.
        invocation.noHistory = parser.isSet(off_);
        invocation.offline = parser.isSet(offline_);
        invocation.findHistory = parser.isSet(switch_);
        if (parser.isSet(file_)) {
            const QString value = parser.value(file_);
            // An empty FILE has to be refused by itself: ArgumentPath would accept it, and
            // RunCommand reads an empty historyFile as a request for the default path.
            if (value.isEmpty()) {
                return QStringLiteral("--history needs a non-empty value");
            }
            if (!ArgumentPath(value)) {
                return QStringLiteral("--history \"%1\" is no path a file can have").arg(value);
            }
            if (invocation.noHistory) {
                return QStringLiteral("--history and --no-history exclude each other");
            }
            invocation.historyFile = value;
        }
        // --offline takes its pages from recorded copies. RunCommand relies on this check, as it
        // looks at offline only when there is a history.
        if (invocation.offline && invocation.noHistory) {
            return QStringLiteral("--offline needs the history; --no-history turns it off");
        }
        return std::nullopt;
    }

    // The first of them given, by name; they all go with a command.
    std::optional<QString> Given(const QCommandLineParser& parser) const {
        // Serves the start without a command, where none of these may stand. The internal switch
        // is reported as "history", the word the user typed before Marked changed it.
        for (const QCommandLineOption* option : {&file_, &off_, &offline_, &switch_}) {
            if (parser.isSet(*option)) {
                return option == &switch_ ? QStringLiteral("history") : option->names().first();
            }
        }
        return std::nullopt;
    }

  private:
    // Has to differ from "history", a name that file_ already holds as an option with a value.
    static constexpr char kSwitch[] = "history-of-name";
    QCommandLineOption file_{QStringLiteral("history"), QString(), QStringLiteral("FILE")};
    QCommandLineOption off_{QStringLiteral("no-history"), QString()};
    QCommandLineOption offline_{QStringLiteral("offline"), QString()};
    QCommandLineOption switch_{QString::fromLatin1(kSwitch), QString()};
};

}  // namespace

// Written by hand and not built from kCommands or kOptions, so a new row in either table does not
// show up here by itself.
QString HelpText() {
    // One example per command. The manual page (dist/vrediteli.1.in) says the same at length;
    // a change here belongs there too.
    static const char help[] = R"help(Usage: vrediteli [--site-root URL] [--lang ru|uk|en]
       vrediteli [--site-root URL] catalogue [--json]
       vrediteli [--site-root URL] match [--file1 PATH] [--file2 PATH] [FIRST] [SECOND]
                 [--output-dir DIR] [--json]
       vrediteli [--site-root URL] find NAME [--file1 PATH] [--file2 PATH] [FIRST] [SECOND]
                 [--json]
       vrediteli [--site-root URL] find NAME --all [--json]
       vrediteli [--site-root URL] overlap [--csv FILE] [--json | --matrix]
       vrediteli history [LIST] [--json]
       vrediteli changes LIST [--from ID|TIME] [--to ID|TIME] [--json]

Every form also takes --ca-file FILE and --proxy URL or --no-proxy (see Sites);
every command also takes --quiet, --history FILE or --no-history, and --offline
(see Options).

Cross-matches the applicant lists of two specialties of an admissions site. Without
a command it opens the window; a command runs without any window or display.

Commands:
  catalogue  Lists the specialties of the catalogue page: index (from 0), total and
             budget places, title and list page address; with --json one array of
             objects with the keys index, title, total, budget, url.
             Example: vrediteli catalogue --json
  match      Cross-matches list 1 with list 2 as the window's "Задержать вредителей!"
             does and writes the same three result files into "Результаты поиска"
             under the current folder (or under --output-dir DIR). List 1 is --file1
             PATH (a text file, read as "Из файла 1" reads in1.txt) or else FIRST;
             list 2 is --file2 PATH or else the next operand. An operand is a
             catalogue title (letter case ignored) or a page address (http://... or a
             path on the site such as /2010/p105.html). The result files are named
             after the operands, or after a file's name without its folder. Prints
             the counts (in both lists, only in list 1, only in list 2), the three
             files and, for a list from the catalogue, how many of its budget places
             are held by applicants also on the other list, and how many lines of
             each result have namesakes (their score and name stand on more than one
             line of a list); with --json one object with the keys both, only1,
             only2, files, budget1, budget2, shared_in_budget1, shared_in_budget2
             (null where the places are unknown), ambiguous_both, ambiguous_only1 and
             ambiguous_only2.
             Example: vrediteli match "Право (Юридичний)" "Історія (Історичний)"
  find       Finds NAME (letter case, apostrophe forms and extra blanks ignored) in
             both lists, given as for match: for the first line holding it in each
             list, its place, the number of lines of the list, how many lines above
             it are also on the other list, and the place it would have if all of
             them went there; with --json one object with the keys matches1,
             matches2, list1, list2 (null when the name is not on that list;
             each also has namesakes, the other places of the same name and score).
             The exit status is 1 when the name is on neither list.
             Example: vrediteli find "Коваль Іван" --file1 in1.txt --file2 in2.txt
             With --all, every list of the catalogue (fetched as overlap fetches
             them): for every line holding NAME its place, whether it is within
             the budget places, how many above it are also on another list, the
             place if they all went there, and its namesakes; with --json one
             object with the keys name, specialties (index, title, place, lines,
             total, budget, within_budget, above_elsewhere, place_if_they_leave,
             namesakes), failed, matches. Exit status 1: on no list.
             Example: vrediteli find "Коваль Іван" --all --json
  overlap    Fetches the list of every catalogue entry, one after another, and
             counts for every two specialties the lines of the first list that are
             also on the second (as "Задержать вредителей!" finds them). Prints the
             specialties (catalogue index, list size, total and budget places,
             title), then one line per two specialties a and b: their indexes,
             the lines of a's list found in b's, those of b's found in a's, and
             both titles; --matrix prints the counts as a matrix instead (a
             column per specialty). While standard error is a terminal it
             shows "12/50 <title>" as each list is fetched (not with --quiet).
             With --json one object with the keys titles, sizes, total, budget,
             failed, errors, shared and shared_in_budget (shared[i][j]: lines
             of list i found in list j; shared_in_budget[i][j]: the same for the
             lines of list i within its budget places). --csv FILE also writes
             a row per pair of specialties to FILE (UTF-8). A page that fails is
             left out, named on standard error with its message, and the exit
             status is 1.
             Example: vrediteli overlap --csv overlap.csv
  history    Lists the recorded versions of LIST (a title, an address or a list
             file) or of every list: id, UTC time, lines, SHA-256, "same as" an
             earlier version with the same page; with --json one array of objects
             with the keys id, list, address, fetched, lines, sha256, same_as.
             Example: vrediteli history "Право (Юридичний)" --json
  changes    What changed in LIST between two recorded versions (default: the
             newest and the one before it that differs; --from/--to take a
             snapshot id or a UTC time such as 2026-12-15T19:40:00Z or a day):
             lines added, gone and moved, and the line at the budget line; with
             --json one object with the keys list, from, to, added, gone, moved,
             budget_line. Needs no network.
             Example: vrediteli changes "Право (Юридичний)" --from 2026-12-15

Sites:
  The site root is http://host[:port] or https://host[:port]. Without
  --site-root the site the window remembered last is used, else %1. The
  command line reads the window's settings (~/.config/vrediteli/vrediteli.ini)
  but never writes them. https certificates are always verified against the
  system's store (Debian's ca-certificates); a site whose certificate comes
  from an authority of its own needs --ca-file. Proxies are taken from the
  environment as curl takes them: http_proxy for http pages, https_proxy or
  HTTPS_PROXY for https ones, else ALL_PROXY; hosts in no_proxy or NO_PROXY
  are reached directly. Through an HTTP proxy https pages go through CONNECT.

Options:
  --site-root URL   Scheme, host and port of the admissions site.
  --ca-file FILE    Also trust the certificate authorities in FILE (PEM).
  --proxy URL       Go through this proxy ([http://]host[:port], https://,
                    socks5:// ...) instead of the one the environment names;
                    no_proxy still applies.
  --no-proxy        Connect directly, whatever the environment says.
  --json            Print one JSON document instead of text.
  --file1 PATH      match, find: list 1 from a text file.
  --file2 PATH      match, find: list 2 from a text file.
  --all             find: every list of the catalogue instead of two.
  --output-dir DIR  match: "Результаты поиска" goes under DIR.
  --csv FILE        overlap: also write the figures of every pair to FILE.
  --history FILE    Record into and read from FILE instead of the default
                    history file ($XDG_DATA_HOME/vrediteli/history.sqlite).
  --no-history      Record nothing, read nothing.
  --offline         A page that cannot be fetched comes from the history's
                    newest copy, said on standard error.
  --history         find: also the name's place in every recorded version
                    (last, or before another option).
  --from, --to ID|TIME  changes: the versions compared.
  --matrix          overlap: the counts as a matrix, not a line per pair.
  --quiet           No progress on standard error.
  --lang ru|uk|en   The window's language (Russian, Ukrainian, English); else
                    the one chosen in the window, else the locale (LC_ALL,
                    LC_MESSAGES, LANG: uk* Ukrainian, en* English, else
                    Russian). Commands take it and print English anyway.
  -h, --help        Show this help (also --help-all).
  -v, --version     Show the version.

Exit status: 0 done; 1 failure, its message on standard error, or find's name
on neither list; 2 usage error.
)help";
    // The array is read as UTF-8 for its Cyrillic parts. arg replaces the %1 under Sites with the
    // default root, so a percent sign followed by a digit anywhere else in the text would be taken
    // for a marker as well.
    return QString::fromUtf8(help).arg(QString::fromLatin1(kDefaultSiteRoot));
}

// Checks everything and runs nothing. The result is Done with an exit status after help, version
// or a mistake, Command when there is something for RunCommand, or the default kind when no
// command was given. The first mistake found is the only one reported, and the checks are ordered
// so that later ones can rely on earlier ones.
Invocation ParseCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QCommandLineParser parser;
    // Makes "-json" mean "--json" and not a row of one-letter options. The toolkit's options, such
    // as -platform, are written with a single dash and need this too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?"),
                                   QStringLiteral("help-all")},
                                  QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    // The default value makes parser.value return a root even when the option is absent, so there
    // is always something for ParseSiteRoot to read; siteRootGiven below keeps the two cases
    // apart.
    const QCommandLineOption siteRoot(QStringLiteral("site-root"), QString(), QStringLiteral("URL"),
                                      QString::fromLatin1(kDefaultSiteRoot));
    const QCommandLineOption caFile(QStringLiteral("ca-file"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption proxy(QStringLiteral("proxy"), QString(), QStringLiteral("URL"));
    const QCommandLineOption noProxy(QStringLiteral("no-proxy"), QString());
    parser.addOptions({help, version, siteRoot, caFile, proxy, noProxy});
    const HistoryArguments history;
    history.AddTo(parser);
    for (const OptionRow& option : kOptions) {
        // An empty value name is what makes an option a switch for Qt; a name that is not empty
        // makes it take an argument.
        parser.addOption(QCommandLineOption(
            QString::fromLatin1(option.name), QString(),
            option.valueName != nullptr ? QString::fromLatin1(option.valueName) : QString()));
    }
    AddToolkitOptions(parser);

    // parse() only reports a failure, whereas process() would print it and end the program by
    // itself, past err and the returned status. Marked has to come first, or a --history without a
    // FILE would be an error here.
    if (!parser.parse(HistoryArguments::Marked(arguments))) {
        return UsageError(err, parser.errorText());
    }
    // Tested before the values are checked, so --help works beside a bad --site-root or an unknown
    // command. An option the parser does not know has already failed above.
    if (parser.isSet(help)) {
        out << HelpText().toStdString();
        return Printed(out, err);
    }
    if (parser.isSet(version)) {
        out << "vrediteli " << VR_VERSION << '\n';
        return Printed(out, err);
    }

    Invocation invocation;
    const QString rootValue = parser.value(siteRoot);
    const std::optional<QString> root = ParseSiteRoot(rootValue);
    if (!root) {
        return UsageError(err, QStringLiteral("--site-root \"%1\" is not an address of the form "
                                              "http[s]://host[:port]")
                                   .arg(rootValue));
    }
    invocation.siteRoot = root->toStdString();
    // Lets the caller tell a root the user typed from the default, which siteRoot alone cannot
    // show.
    invocation.siteRootGiven = parser.isSet(siteRoot);
    if (const std::optional<QString> error =
            ReadSiteAccess(parser, caFile, proxy, noProxy, invocation.access)) {
        return UsageError(err, *error);
    }
    if (const std::optional<QString> error = history.Read(parser, invocation)) {
        return UsageError(err, *error);
    }

    // Collects the bits of the options that were given. Whether they fit is tested further down,
    // when it is known if there is a command and which one.
    unsigned given = 0;
    for (const OptionRow& option : kOptions) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name)) {
            continue;
        }
        given |= option.bit;
        if (option.valueName == nullptr) {
            SwitchField(invocation, option.bit) = true;
            continue;
        }
        // For an option given more than once, Qt returns the last value: "--file1 a --file1 b"
        // reads b.
        const QString value = parser.value(name);
        // An empty field means "not given" in the rest of the code, for example in LoadLists and
        // OperandsError, so an empty value would otherwise be ignored without a word.
        if (value.isEmpty()) {
            return UsageError(err, QStringLiteral("--%1 needs a non-empty value").arg(name));
        }
        // Tested here so that a bad path is a usage error, status 2. Left to PathOf, it would
        // surface as an exception while the command is already running.
        if (option.path && !ArgumentPath(value)) {
            return UsageError(
                err, QStringLiteral("--%1 \"%2\" is no path a file can have").arg(name, value));
        }
        if (option.bit == kLang && value != QLatin1String("ru") && value != QLatin1String("uk") &&
            value != QLatin1String("en")) {
            return UsageError(err, QStringLiteral("--lang \"%1\" is not ru, uk or en").arg(value));
        }
        ValueField(invocation, option.bit) = value;
    }

    QStringList positional = parser.positionalArguments();
    // No command word: only options that also make sense without one may be present.
    if (positional.isEmpty()) {
        for (const OptionRow& option : kOptions) {
            // For --json this is 1 & 1 & ~1024 = 1, which is refused; for --lang it is 1024 & 1024
            // & ~1024 = 0, which passes.
            if ((given & option.bit & ~kWindowOptions) != 0) {
                return UsageError(err,
                                  QStringLiteral("--%1 goes with a command (%2)")
                                      .arg(QString::fromLatin1(option.name), CommandNames(", ")));
            }
        }
        if (const std::optional<QString> name = history.Given(parser)) {
            return UsageError(
                err,
                QStringLiteral("--%1 goes with a command (%2)").arg(*name, CommandNames(", ")));
        }
        return invocation;
    }

    invocation.kind = Invocation::Kind::Command;
    // takeFirst removes the command word, so that operand 0 is the first text after it, as
    // OperandsError and the runners expect.
    invocation.command = positional.takeFirst();
    invocation.operands = positional;
    const CommandRow* command = FindCommand(invocation.command);
    if (command == nullptr) {
        return UsageError(err, QStringLiteral("unknown command \"%1\" (the commands are %2)")
                                   .arg(invocation.command, CommandNames(" and ")));
    }
    for (const OptionRow& option : kOptions) {
        // For "match --matrix" the command's options are 1 + 2 + 4 + 8 = 15, with kEveryCommand 15
        // + 32 + 1024 = 1071. Bit 64 is not among them, so --matrix is refused.
        if ((given & option.bit) != 0 && ((command->options | kEveryCommand) & option.bit) == 0) {
            return UsageError(err, QStringLiteral("--%1 is not an option of %2")
                                       .arg(QString::fromLatin1(option.name), invocation.command));
        }
    }
    if (invocation.matrix && invocation.json) {
        return UsageError(err, QStringLiteral("--matrix and --json exclude each other"));
    }
    // Has to follow the loop above, because OperandsError takes --all as proof that the command is
    // find.
    if (const std::optional<QString> error = OperandsError(*command, invocation)) {
        return UsageError(err, *error);
    }
    if (invocation.findHistory && invocation.all) {
        return UsageError(err, QStringLiteral("find: --history and --all exclude each other"));
    }
    // Marked rewrites a --history without a FILE for any command, so "overlap --history" gets this
    // far and is told here that a FILE is missing.
    if (invocation.findHistory && invocation.command != QLatin1String("find")) {
        return UsageError(err, QStringLiteral("--history needs a FILE (alone it goes with find)"));
    }
    // RunHistory, RunChanges and the history part of RunFind use the recorder without testing the
    // pointer; this check is what allows it.
    if (invocation.noHistory && (command->readsHistory || invocation.findHistory)) {
        return UsageError(err, QStringLiteral("%1: --no-history leaves no history to read")
                                   .arg(invocation.findHistory ? QStringLiteral("find --history")
                                                               : invocation.command));
    }
    return invocation;
}

int RunCommand(const Invocation& invocation, std::ostream& out, std::ostream& err,
               PageSource pageSource) {
    // Looked up again because the invocation carries only the command's name. The runners take its
    // operands and options as checked, so it should come from ParseCommandLine.
    const CommandRow* command = FindCommand(invocation.command);
    if (command == nullptr) {
        // Called for its message only; the invocation it returns is dropped.
        UsageError(err, QStringLiteral("unknown command \"%1\"").arg(invocation.command));
        return kExitUsage;
    }
    // The history first: the session records into it until the session is gone.
    std::optional<HistoryRecorder> history;
    // With --no-history the optional stays empty, the session gets no recorder and the runner gets
    // a null pointer.
    if (!invocation.noHistory) {
        HistoryRecorder::Say say;
        if (!command->readsHistory) {
            // Said once, and the command goes on; a command that reads the history fails
            // with the same text instead.
            say = [&err](const std::string& text) {
                err << "warning: " << PrintableText(text) << '\n';
            };
        }
        // The recorder is built inside the optional and stays there, so the address handed to the
        // session below remains valid. An empty historyFile stands for the default path.
        history.emplace(
            History::Open(invocation.historyFile.isEmpty() ? DefaultHistoryPath()
                                                           : PathOf(invocation.historyFile)),
            std::move(say));
    }
    Session session(invocation.siteRoot, std::move(pageSource), invocation.access);
    if (history) {
        // The session keeps a plain pointer. It stays good because history is declared earlier and
        // is therefore destroyed after the session.
        session.SetRecorder(&*history);
        // Nothing is lost by asking only when there is a history, since --offline with
        // --no-history was refused during parsing.
        if (invocation.offline) {
            // Names the failure and the time of the copy, then returns true to accept it, so a
            // stored page is never used without a line on standard error.
            session.SetStoredPageChoice([&err](const std::string& /*address*/, UtcTime fetched,
                                               const std::string& failure) {
                err << "offline: " << PrintableText(FailureText(failure))
                    << " Using the history's copy of " << IsoUtc(fetched) << ".\n";
                return true;
            });
        }
    }
    try {
        // The contents are thrown away; the read is there only to fail early, with 16 << 20 =
        // 16777216 bytes as its limit. It stands inside the try block, so a failure becomes a
        // message and kExitFailure.
        if (!invocation.access.caFile.empty()) {
            // Named as any file the program cannot read, before a fetch fails for it.
            ReadWholeFile(invocation.access.caFile, kMaxCaFileBytes);
        }
        const int status =
            command->run(invocation, session, history ? &*history : nullptr, out, err);
        PrintWarnings(session, err);
        // Output can still be lost while it leaves the buffer. The throw then goes to the handler
        // below, and kExitFailure replaces the status the runner returned.
        FlushOrThrow(out);
        return status;
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, the base class of
        // bad_alloc, or it would never be reached.
        PrintWarnings(session, err);
        err << FailureText(kOutOfMemory) << '\n';
    } catch (const std::exception& e) {
        // Brings out what the runner had printed before it failed, ahead of the message. It is a
        // plain flush because one that throws would leave this handler before the message is
        // written.
        out.flush();
        PrintWarnings(session, err);
        err << PrintableText(FailureText(e.what())) << '\n';
    } catch (...) {
        err << FailureText("Unexpected failure") << '\n';
    }
    // Reached after each of the handlers. The status is the same 1 that find returns for a name on
    // no list, so only the message on standard error tells the two apart.
    return kExitFailure;
}

}  // namespace vr
