#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "cli/SiteRootOption.h"
#include "session/FailureText.h"
#include "session/FindMe.h"
#include "session/Session.h"
#include "text/Cp1251.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

const QString kCatalogue = QStringLiteral("catalogue");
const QString kMatch = QStringLiteral("match");
const QString kFind = QStringLiteral("find");

// A name to find, in Windows-1251: the modifier letter apostrophe, which the code page
// lacks, is the same apostrophe as '.
std::string NameOperand(const QString& text) {
    QString name = text;
    name.replace(QChar(0x02BC), QChar(u'\''));
    return Utf16ToCp1251(name.toStdU16String());
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

QString FromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

fs::path ToPath(const QString& text) {
    return fs::path(QFile::encodeName(text).toStdString());
}

Invocation Done(int status) {
    Invocation invocation;
    invocation.kind = Invocation::Kind::Done;
    invocation.status = status;
    return invocation;
}

Invocation UsageError(std::ostream& err, const QString& message) {
    err << "vrediteli: " << Utf8(message) << "\nTry \"vrediteli --help\".\n";
    return Done(kExitUsage);
}

// The window toolkit's own options (-platform xcb, -display :1, ...) are left to it.
void AddToolkitOptions(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                             "geometry", "qwindowgeometry", "title", "qwindowtitle", "icon",
                             "qwindowicon", "style", "stylesheet", "session"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// --- catalogue ---

void PrintCatalogue(const Session& session, bool json, std::ostream& out) {
    const std::size_t count = static_cast<std::size_t>(std::max(session.SourceCount(), 0));
    const TSource& sources = session.Sources();
    if (json) {
        QJsonArray entries;
        for (std::size_t i = 0; i < count && i < sources.size(); ++i) {
            const TSourceSingle& entry = sources[i];
            entries.append(QJsonObject{{QStringLiteral("index"), static_cast<qint64>(i)},
                                       {QStringLiteral("title"), FromCp1251(entry.Title)},
                                       {QStringLiteral("total"), entry.Total},
                                       {QStringLiteral("budget"), entry.Budget},
                                       {QStringLiteral("url"), FromCp1251(entry.Url)}});
        }
        out << QJsonDocument(entries).toJson(QJsonDocument::Indented).toStdString();
        return;
    }
    qsizetype titleWidth = 5;
    for (std::size_t i = 0; i < count && i < sources.size(); ++i) {
        titleWidth = std::max(titleWidth, FromCp1251(sources[i].Title).size());
    }
    const auto row = [&](const QString& index, const QString& total, const QString& budget,
                         const QString& title, const QString& url) {
        out << Utf8(QStringLiteral("%1  %2  %3  %4  %5")
                        .arg(index, 5)
                        .arg(total, 6)
                        .arg(budget, 6)
                        .arg(title, -static_cast<int>(titleWidth))
                        .arg(url))
            << '\n';
    };
    row(QStringLiteral("index"), QStringLiteral("total"), QStringLiteral("budget"),
        QStringLiteral("title"), QStringLiteral("url"));
    for (std::size_t i = 0; i < count && i < sources.size(); ++i) {
        const TSourceSingle& entry = sources[i];
        row(QString::number(i), QString::number(entry.Total), QString::number(entry.Budget),
            FromCp1251(entry.Title), FromCp1251(entry.Url));
    }
}

// --- match ---

// Where one list comes from: a text file, or an operand (a title or a page address).
struct ListSource {
    std::optional<fs::path> file;
    std::string operand;  // Windows-1251
    std::string name;     // what the result names use, Windows-1251
};

QJsonValue Optional(const std::optional<std::int32_t>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue Optional(const std::optional<std::size_t>& value) {
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

void PrintMatch(const MatchFigures& figures, const ResultFiles& files, bool json,
                std::ostream& out) {
    if (json) {
        const QJsonObject result{
            {QStringLiteral("both"), static_cast<qint64>(figures.both)},
            {QStringLiteral("only1"), static_cast<qint64>(figures.only1)},
            {QStringLiteral("only2"), static_cast<qint64>(figures.only2)},
            {QStringLiteral("files"), QJsonArray{FromPath(files.both), FromPath(files.onlyFirst),
                                                 FromPath(files.onlySecond)}},
            {QStringLiteral("budget1"), Optional(figures.budget1)},
            {QStringLiteral("budget2"), Optional(figures.budget2)},
            {QStringLiteral("shared_in_budget1"), Optional(figures.sharedInBudget1)},
            {QStringLiteral("shared_in_budget2"), Optional(figures.sharedInBudget2)}};
        out << QJsonDocument(result).toJson(QJsonDocument::Indented).toStdString();
        return;
    }
    const auto line = [&out](const char* what, std::size_t count, const fs::path& file) {
        out << Utf8(QStringLiteral("%1 %2  %3")
                        .arg(QString::fromLatin1(what), -15)
                        .arg(count, 7)
                        .arg(FromPath(file)))
            << '\n';
    };
    line("in both lists:", figures.both, files.both);
    line("only in list 1:", figures.only1, files.onlyFirst);
    line("only in list 2:", figures.only2, files.onlySecond);
    const auto budget = [&out](int list, const std::optional<std::int32_t>& places,
                               const std::optional<std::size_t>& shared) {
        if (places && shared) {
            out << "budget of list " << list << ": " << *places << " places, " << *shared
                << " of them held by applicants also on list " << 3 - list << '\n';
        }
    };
    budget(1, figures.budget1, figures.sharedInBudget1);
    budget(2, figures.budget2, figures.sharedInBudget2);
}

// Fills the two list panes as the command line names them: --file1/--file2 or the operands
// from `next` on. Returns the texts the result names are made of.
std::pair<std::string, std::string> LoadLists(const Invocation& invocation, qsizetype next,
                                              Session& session) {
    std::vector<ListSource> lists;
    for (const QString& file : {invocation.file1, invocation.file2}) {
        ListSource list;
        if (!file.isEmpty()) {
            list.file = ToPath(file);
            list.name = Utf8ToCp1251(FromPath(list.file->filename()).toStdString());
        } else {
            list.operand = Utf16ToCp1251(invocation.operands.at(next++).toStdU16String());
            list.name = list.operand;
        }
        lists.push_back(std::move(list));
    }
    // Titles are found in the catalogue; addresses and files need no catalogue.
    const bool needsCatalogue = std::any_of(lists.begin(), lists.end(), [](const ListSource& l) {
        return !l.file && !IsPageAddress(l.operand);
    });
    if (needsCatalogue) {
        session.StartUp();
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

int RunMatch(const Invocation& invocation, Session& session, std::ostream& out) {
    const auto [first, second] = LoadLists(invocation, 0, session);
    const MatchOutcome outcome = session.MatchLists(first, second, ToPath(invocation.outputDir));
    PrintMatch(session.FiguresOf(outcome), outcome.files, invocation.json, out);
    return kExitDone;
}

QJsonValue StandingJson(const std::optional<Standing>& standing) {
    if (!standing) {
        return QJsonValue(QJsonValue::Null);
    }
    return QJsonObject{
        {QStringLiteral("place"), static_cast<qint64>(standing->place)},
        {QStringLiteral("lines"), static_cast<qint64>(standing->lines)},
        {QStringLiteral("above_on_other"), static_cast<qint64>(standing->aboveOnOther)},
        {QStringLiteral("place_if_they_leave"), static_cast<qint64>(standing->placeIfTheyLeave)}};
}

int RunFind(const Invocation& invocation, Session& session, std::ostream& out) {
    const std::string name = NameOperand(invocation.operands.at(0));
    LoadLists(invocation, 1, session);
    const PaneSet& panes = session.Panes();
    const FindResult found = FindApplicant(panes.list1, panes.list2, name);
    if (invocation.json) {
        const QJsonObject result{{QStringLiteral("matches1"), static_cast<qint64>(found.matches1)},
                                 {QStringLiteral("matches2"), static_cast<qint64>(found.matches2)},
                                 {QStringLiteral("list1"), StandingJson(found.list1)},
                                 {QStringLiteral("list2"), StandingJson(found.list2)}};
        out << QJsonDocument(result).toJson(QJsonDocument::Indented).toStdString();
        return kExitDone;
    }
    const auto say = [&out](int list, std::size_t matches, const std::optional<Standing>& at) {
        out << "list " << list << ": ";
        if (!at) {
            out << "not on the list\n";
            return;
        }
        out << matches << (matches == 1 ? " match" : " matches") << "; the first at place "
            << at->place << " of " << at->lines << "; " << at->aboveOnOther
            << " above it also on list " << 3 - list << "; place " << at->placeIfTheyLeave
            << " if they all go there\n";
    };
    say(1, found.matches1, found.list1);
    say(2, found.matches2, found.list2);
    return kExitDone;
}

}  // namespace

QString HelpText() {
    // One example per command; help2man turns this text into the manual page.
    static const char help[] = R"help(Usage: vrediteli [--site-root URL]
       vrediteli [--site-root URL] catalogue [--json]
       vrediteli [--site-root URL] match [--file1 PATH] [--file2 PATH] [FIRST] [SECOND]
                 [--output-dir DIR] [--json]
       vrediteli [--site-root URL] find NAME [--file1 PATH] [--file2 PATH] [FIRST] [SECOND]
                 [--json]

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
             are held by applicants also on the other list; with --json one object
             with the keys both, only1, only2, files, budget1, budget2,
             shared_in_budget1, shared_in_budget2 (null where the places are unknown).
             Example: vrediteli match "Право (Юридичний)" "Історія (Історичний)"
  find       Finds NAME (letter case, apostrophe forms and extra blanks ignored) in
             both lists, given as for match: for the first line holding it in each
             list, its place, the number of lines of the list, how many lines above
             it are also on the other list, and the place it would have if all of
             them went there; with --json one object with the keys matches1,
             matches2, list1, list2 (null when the name is not on that list).
             Example: vrediteli find "Коваль Іван" --file1 in1.txt --file2 in2.txt

Options:
  --site-root URL   Scheme, host and port of the admissions site
                    (default %1).
  --json            Print one JSON document instead of text.
  --file1 PATH      match, find: list 1 from a text file.
  --file2 PATH      match, find: list 2 from a text file.
  --output-dir DIR  match: "Результаты поиска" goes under DIR.
  -h, --help        Show this help (also --help-all).
  -v, --version     Show the version.

Exit status: 0 done; 1 failure, its message on standard error; 2 usage error.
)help";
    return QString::fromUtf8(help).arg(QString::fromLatin1(kDefaultSiteRoot));
}

Invocation ParseCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?"),
                                   QStringLiteral("help-all")},
                                  QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption siteRoot(QStringLiteral("site-root"), QString(), QStringLiteral("URL"),
                                      QString::fromLatin1(kDefaultSiteRoot));
    const QCommandLineOption json(QStringLiteral("json"), QString());
    const QCommandLineOption file1(QStringLiteral("file1"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption file2(QStringLiteral("file2"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption outputDir(QStringLiteral("output-dir"), QString(),
                                       QStringLiteral("DIR"));
    parser.addOptions({help, version, siteRoot, json, file1, file2, outputDir});
    AddToolkitOptions(parser);

    if (!parser.parse(arguments)) {
        return UsageError(err, parser.errorText());
    }
    if (parser.isSet(help)) {
        out << Utf8(HelpText());
        return Done(kExitDone);
    }
    if (parser.isSet(version)) {
        out << "vrediteli " << VR_VERSION << '\n';
        return Done(kExitDone);
    }

    Invocation invocation;
    const QString rootValue = parser.value(siteRoot);
    const std::optional<QString> root = ParseSiteRoot(rootValue);
    if (!root) {
        return UsageError(err, QStringLiteral("--site-root \"%1\" is not an address of the form "
                                              "http://host[:port]")
                                   .arg(rootValue));
    }
    invocation.siteRoot = Utf8(*root);
    invocation.siteRootGiven = parser.isSet(siteRoot);
    invocation.json = parser.isSet(json);
    invocation.file1 = parser.value(file1);
    invocation.file2 = parser.value(file2);
    invocation.outputDir = parser.value(outputDir);
    for (const QCommandLineOption* option : {&file1, &file2, &outputDir}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            return UsageError(
                err,
                QStringLiteral("--%1 needs a non-empty value").arg(option->names().constFirst()));
        }
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        for (const QCommandLineOption* option : {&json, &file1, &file2, &outputDir}) {
            if (parser.isSet(*option)) {
                return UsageError(
                    err, QStringLiteral("--%1 goes with a command (catalogue, match, find)")
                             .arg(option->names().constFirst()));
            }
        }
        return invocation;
    }

    invocation.kind = Invocation::Kind::Command;
    invocation.command = positional.takeFirst();
    invocation.operands = positional;
    if (invocation.command == kCatalogue) {
        for (const QCommandLineOption* option : {&file1, &file2, &outputDir}) {
            if (parser.isSet(*option)) {
                return UsageError(err, QStringLiteral("--%1 is not an option of catalogue")
                                           .arg(option->names().constFirst()));
            }
        }
        if (!invocation.operands.isEmpty()) {
            return UsageError(err, QStringLiteral("catalogue takes no operand (\"%1\")")
                                       .arg(invocation.operands.constFirst()));
        }
        return invocation;
    }
    if (invocation.command == kMatch || invocation.command == kFind) {
        const bool find = invocation.command == kFind;
        if (find && parser.isSet(outputDir)) {
            return UsageError(err, QStringLiteral("--output-dir is not an option of find"));
        }
        const qsizetype lists = (parser.isSet(file1) ? 0 : 1) + (parser.isSet(file2) ? 0 : 1);
        const qsizetype needed = lists + (find ? 1 : 0);
        const QString listsNeeded = QStringLiteral(
            "two lists: list 1 (--file1 PATH or a title or address) and list 2 (--file2 PATH or a "
            "title or address)");
        if (invocation.operands.size() < needed) {
            return UsageError(err, find ? QStringLiteral("find needs a name and ") + listsNeeded
                                        : QStringLiteral("match needs ") + listsNeeded);
        }
        if (invocation.operands.size() > needed) {
            return UsageError(err, QStringLiteral("%1: one list too many (\"%2\")")
                                       .arg(invocation.command, invocation.operands.at(needed)));
        }
        if (find && NormalizedForFind(NameOperand(invocation.operands.constFirst())).empty()) {
            return UsageError(err, QStringLiteral("find: the name is empty"));
        }
        for (qsizetype i = 0; i < invocation.operands.size(); ++i) {
            QString operand = invocation.operands.at(i);
            if (find && i == 0) {
                operand.replace(QChar(0x02BC), QChar(u'\''));
            }
            if (QString::fromStdU16String(Cp1251ToUtf16(Utf16ToCp1251(operand.toStdU16String()))) !=
                operand) {
                return UsageError(err, QStringLiteral("\"%1\" holds a character that "
                                                      "Windows-1251 cannot hold")
                                           .arg(invocation.operands.at(i)));
            }
        }
        return invocation;
    }
    return UsageError(err, QStringLiteral("unknown command \"%1\" (the commands are catalogue, "
                                          "match and find)")
                               .arg(invocation.command));
}

int RunCommand(const Invocation& invocation, std::ostream& out, std::ostream& err,
               PageSource pageSource) {
    Session session(invocation.siteRoot, std::move(pageSource));
    try {
        if (invocation.command == kCatalogue) {
            session.StartUp();
            PrintCatalogue(session, invocation.json, out);
            return kExitDone;
        }
        if (invocation.command == kFind) {
            return RunFind(invocation, session, out);
        }
        return RunMatch(invocation, session, out);
    } catch (const std::bad_alloc&) {
        err << FailureText(kOutOfMemory) << '\n';
    } catch (const std::exception& e) {
        out.flush();
        err << FailureText(e.what()) << '\n';
    } catch (...) {
        err << FailureText("Unexpected failure") << '\n';
    }
    return kExitFailure;
}

}  // namespace vr
