// The program entry: the application object, the one option, the window, the loop.

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/SiteRootOption.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vrediteli"));
    QApplication::setApplicationVersion(QStringLiteral(VR_VERSION));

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
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vrediteli: unexpected argument: %s\n",
                     parser.positionalArguments().first().toLocal8Bit().constData());
        return 2;
    }
    const QString value = parser.value(siteRootOption);
    const std::optional<QString> siteRoot = vr::ParseSiteRoot(value);
    if (!siteRoot) {
        std::fprintf(stderr,
                     "vrediteli: --site-root: \"%s\" is not an address of the form "
                     "http://host[:port]\n",
                     value.toLocal8Bit().constData());
        return 2;
    }

    // FormCreate runs inside: the catalogue page is fetched before the window shows.
    vr::TForm1 form1(siteRoot->toStdString());
    form1.show();
    return QApplication::exec();
}
