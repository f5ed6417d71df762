// The program entry: the command line first (it needs no display), then either a command
// without any window or the application object, the window and the loop.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/GuardedApplication.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "app/WorkingFolder.h"
#include "cli/ArgumentBytes.h"
#include "cli/CommandLine.h"
#include "cli/HistorySetting.h"
#include "cli/SiteRootOption.h"
#include "cli/StandardStreams.h"

namespace {

void NameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("vrediteli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VR_VERSION));
}

}  // namespace

int main(int argc, char* argv[]) {
    vr::GuardStandardStreams();
    // Taken before Qt sees them: paths keep the bytes the shell gave.
    const QStringList arguments = vr::ArgumentsFromArgv(argc, argv);
    vr::Invocation invocation;
    std::optional<std::filesystem::path> historyFile;
    vr::SiteSettings site;
    vr::Language language = vr::Language::Original;
    {
        // No GUI object yet: --help, mistakes and the commands need no display.
        QCoreApplication core(argc, argv);
        NameTheProgram();
        invocation = vr::ParseCommandLine(arguments, std::cout, std::cerr);
        if (invocation.kind == vr::Invocation::Kind::Done) {
            return invocation.status;
        }
        const std::unique_ptr<QSettings> settings = vr::OpenProgramSettings();
        invocation.siteRoot = vr::SiteRootToUse(
            invocation.siteRootGiven ? std::optional(invocation.siteRoot) : std::nullopt,
            *settings);
        if (invocation.kind == vr::Invocation::Kind::Command) {
            invocation.progress = !invocation.quiet && vr::StandardErrorIsTerminal();
            return vr::RunCommand(invocation, std::cout, std::cerr);
        }
        historyFile = vr::HistoryFileSetting(*settings);
        language = vr::ChooseLanguage(vr::LanguageFromCode(invocation.language), *settings);
        // The window starts with the site it remembers, unless the command line names one;
        // --ca-file, --proxy and --no-proxy stand for this run over the remembered ones.
        site = vr::RememberedSite(*settings);
        site.root = invocation.siteRoot;
        const vr::SiteAccess& given = invocation.access;
        if (invocation.siteRootGiven || !given.caFile.empty() ||
            given.proxy.mode != vr::ProxyChoice::Mode::FromEnvironment) {
            site.access = given;
        }
    }
    QDir::setCurrent(vr::WindowWorkingFolder(QDir::currentPath(), QDir::homePath()));

    vr::GuardedApplication app(argc, argv);
    NameTheProgram();
    vr::UseLanguage(app, language);
    // The desktop entry's id: the desktop shell matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VR_APP_ID));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/vrediteli-48.png"));
    icon.addFile(QStringLiteral(":/icons/vrediteli-256.png"));
    QApplication::setWindowIcon(icon);
    // Shown first; the catalogue is fetched from the event loop.
    vr::TForm1 form1(vr::TForm1::ShowFirst{}, site.root);
    form1.RememberPlacement();
    form1.UseHistory(historyFile);  // before the catalogue, which comes from the event loop
    // A site named on the command line is remembered once its catalogue has loaded.
    form1.SetStartSite(site, invocation.siteRootGiven);
    return QApplication::exec();
}
