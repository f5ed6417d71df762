#include "app/Translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vr {

bool LoadQtTranslations(QCoreApplication& app) {
    // The window speaks Russian whatever the desktop's language.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    auto* translator = new QTranslator(&app);
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace vr
