#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include "cli/SiteRootOption.h"
#include "session/FailureText.h"
#include "session/Session.h"
#include "text/Cp1251.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

const QString kCatalogue = QStringLiteral("catalogue");
const QString kMatch = QStringLiteral("match");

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

std::size_t DataLines(const ListPane& pane) {
    return pane.LineCount() > 0 ? pane.LineCount() - 1 : 0;  // without the header
}

void PrintMatch(const Session& session, const ResultFiles& files, bool json, std::ostream& out) {
    const PaneSet& panes = session.Panes();
    const std::size_t both = DataLines(panes.both);
    const std::size_t only1 = DataLines(panes.onlyFirst);
    const std::size_t only2 = DataLines(panes.onlySecond);
    if (json) {
        const QJsonObject result{
            {QStringLiteral("both"), static_cast<qint64>(both)},
            {QStringLiteral("only1"), static_cast<qint64>(only1)},
            {QStringLiteral("only2"), static_cast<qint64>(only2)},
            {QStringLiteral("files"), QJsonArray{FromPath(files.both), FromPath(files.onlyFirst),
                                                 FromPath(files.onlySecond)}}};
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
    line("in both lists:", both, files.both);
    line("only in list 1:", only1, files.onlyFirst);
    line("only in list 2:", only2, files.onlySecond);
}

int RunMatch(const Invocation& invocation, Session& session, std::ostream& out) {
    std::vector<ListSource> lists;
    qsizetype next = 0;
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
    const ResultFiles files =
        session.MatchLists(lists[0].name, lists[1].name, ToPath(invocation.outputDir));
    PrintMatch(session, files, invocation.json, out);
    return kExitDone;
}

}  // namespace

QString HelpText() {
    return QStringLiteral(
               "Usage: vrediteli [--site-root URL]\n"
               "       vrediteli [--site-root URL] catalogue [--json]\n"
               "       vrediteli [--site-root URL] match [--file1 PATH] [--file2 PATH] [FIRST] "
               "[SECOND]\n"
               "                 [--output-dir DIR] [--json]\n"
               "\n"
               "Cross-matches the applicant lists of two specialties of an admissions site. "
               "Without\n"
               "a command it opens the window; a command runs without any window or display.\n"
               "\n"
               "Commands:\n"
               "  catalogue  Lists the specialties of the catalogue page: index (from 0), total "
               "and\n"
               "             budget places, title and list page address; with --json one array of\n"
               "             objects with the keys index, title, total, budget, url.\n"
               "             Example: vrediteli catalogue --json\n"
               "  match      Cross-matches list 1 with list 2 as the window's \"Задержать "
               "вредителей!\"\n"
               "             does and writes the same three result files into \"Результаты "
               "поиска\"\n"
               "             under the current folder (or under --output-dir DIR). List 1 is "
               "--file1\n"
               "             PATH (a text file, read as \"Из файла 1\" reads in1.txt) or else "
               "FIRST;\n"
               "             list 2 is --file2 PATH or else the next operand. An operand is a\n"
               "             catalogue title (letter case ignored) or a page address (http://... "
               "or a\n"
               "             path on the site such as /2010/p105.html). The result files are "
               "named\n"
               "             after the operands, or after a file's name without its folder. "
               "Prints\n"
               "             the counts (in both lists, only in list 1, only in list 2) and the "
               "three\n"
               "             files; with --json one object with the keys both, only1, only2, "
               "files.\n"
               "             Example: vrediteli match \"Право (Юридичний)\" \"Історія "
               "(Історичний)\"\n"
               "\n"
               "Options:\n"
               "  --site-root URL   Scheme, host and port of the admissions site\n"
               "                    (default %1).\n"
               "  --json            Print one JSON document instead of text.\n"
               "  --file1 PATH      match: list 1 from a text file.\n"
               "  --file2 PATH      match: list 2 from a text file.\n"
               "  --output-dir DIR  match: \"Результаты поиска\" goes under DIR.\n"
               "  -h, --help        Show this help (also --help-all).\n"
               "  -v, --version     Show the version.\n"
               "\n"
               "Exit status: 0 done; 1 failure, its message on standard error; 2 usage error.\n")
        .arg(QString::fromLatin1(kDefaultSiteRoot));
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
                return UsageError(err, QStringLiteral("--%1 goes with a command (catalogue, match)")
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
    if (invocation.command == kMatch) {
        const qsizetype needed = (parser.isSet(file1) ? 0 : 1) + (parser.isSet(file2) ? 0 : 1);
        if (invocation.operands.size() < needed) {
            return UsageError(err,
                              QStringLiteral("match needs two lists: list 1 (--file1 PATH or a "
                                             "title or address) and list 2 (--file2 PATH or a "
                                             "title or address)"));
        }
        if (invocation.operands.size() > needed) {
            return UsageError(err, QStringLiteral("match: one list too many (\"%1\")")
                                       .arg(invocation.operands.at(needed)));
        }
        for (const QString& operand : invocation.operands) {
            if (QString::fromStdU16String(Cp1251ToUtf16(Utf16ToCp1251(operand.toStdU16String()))) !=
                operand) {
                return UsageError(err, QStringLiteral("\"%1\" holds a character that "
                                                      "Windows-1251 cannot hold")
                                           .arg(operand));
            }
        }
        return invocation;
    }
    return UsageError(err, QStringLiteral("unknown command \"%1\" (the commands are catalogue "
                                          "and match)")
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
