// The program entry: the one option, the application object, the window, the loop.

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "app/MainWindow.h"
#include "app/SiteRootOption.h"

namespace {

void NameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("vrediteli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VR_VERSION));
}

// The site root from the command line. --help and --version end the program here; an
// argument that is wrong gives nothing, after one line on standard error.
std::optional<QString> ReadCommandLine(int& argc, char** argv) {
    // Without a window yet, so that --help, --version and mistakes need no display.
    QCoreApplication core(argc, argv);
    NameTheProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cross-matches the applicant lists of two specialties."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption siteRootOption(
        QStringLiteral("site-root"),
        QStringLiteral("Scheme, host and port of the admissions site (default %1).")
            .arg(QString::fromLatin1(vr::kDefaultSiteRoot)),
        QStringLiteral("URL"), QString::fromLatin1(vr::kDefaultSiteRoot));
    parser.addOption(siteRootOption);
    // The window toolkit's own options (-platform xcb, -display :1, ...) are left to it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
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
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "vrediteli: %s\n", parser.errorText().toLocal8Bit().constData());
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }

    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vrediteli: unexpected argument \"%s\"\n",
                     parser.positionalArguments().first().toLocal8Bit().constData());
        return std::nullopt;
    }
    const QString value = parser.value(siteRootOption);
    std::optional<QString> siteRoot = vr::ParseSiteRoot(value);
    if (!siteRoot) {
        std::fprintf(stderr,
                     "vrediteli: --site-root \"%s\" is not an address of the form "
                     "http://host[:port]\n",
                     value.toLocal8Bit().constData());
    }
    return siteRoot;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<QString> siteRoot = ReadCommandLine(argc, argv);
    if (!siteRoot) {
        return 2;
    }

    QApplication app(argc, argv);
    NameTheProgram();
    // FormCreate runs inside: the catalogue page is fetched before the window shows.
    vr::TForm1 form1(siteRoot->toStdString());
    form1.show();
    return QApplication::exec();
}
