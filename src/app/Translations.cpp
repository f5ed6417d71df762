/*
 * Decides, stores and applies the window's language. ChooseLanguage only works out which one to
 * use and RememberLanguage only writes it to the settings; UseLanguage is what changes the running
 * program. It alone sets the two pieces of shared state, the current language and the installed
 * translators, and it clears the old translators before adding new ones.
 */
#include "app/Translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <cstdlib>

namespace vr {

namespace {

const QString kLanguageKey = QStringLiteral("language");

Language current = Language::Original;
// Ours and Qt's, as installed last; a test may delete them, hence the guarded pointers.
QPointer<QTranslator> installed[2];

// Empties both slots, so a second call does nothing and UseLanguage can take a null slot to mean
// that nothing is installed there.
void RemoveInstalled() {
    for (QPointer<QTranslator>& translator : installed) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        translator = nullptr;
    }
}

}  // namespace

std::optional<Language> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("ru")) {
        return Language::Original;
    }
    if (code == QLatin1String("uk")) {
        return Language::Ukrainian;
    }
    if (code == QLatin1String("en")) {
        return Language::English;
    }
    return std::nullopt;
}

// The reverse of LanguageFromCode. The code is also part of the translation's resource name and of
// the language menu's action names, so a change here must be made there too.
QString LanguageCode(Language language) {
    switch (language) {
        case Language::Ukrainian:
            return QStringLiteral("uk");
        case Language::English:
            return QStringLiteral("en");
        case Language::Original:
            break;
    }
    return QStringLiteral("ru");
}

// Only the start is compared: "uk_UA.UTF-8" gives Ukrainian, "en_GB" English and "C" the original.
Language LanguageOfLocale(const QString& locale) {
    if (locale.startsWith(QLatin1String("uk"))) {
        return Language::Ukrainian;
    }
    if (locale.startsWith(QLatin1String("en"))) {
        return Language::English;
    }
    return Language::Original;
}

QString MessagesLocale() {
    // As the C library picks the messages' locale; QLocale::system() would give "en-US" for C.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset: with LC_ALL="" and LANG=en_US.UTF-8 the answer comes
        // from LANG.
        if (value != nullptr && *value != '\0') {
            return QString::fromLocal8Bit(value);
        }
    }
    return QString();
}

Language ChooseLanguage(const std::optional<Language>& given, const QSettings& settings) {
    if (given) {
        return *given;
    }
    // A missing key reads as an empty string and, like an unknown code such as "de", falls through
    // to the locale.
    if (const std::optional<Language> remembered =
            LanguageFromCode(settings.value(kLanguageKey).toString())) {
        return *remembered;
    }
    return LanguageOfLocale(MessagesLocale());
}

void RememberLanguage(Language language, QSettings& settings) {
    settings.setValue(kLanguageKey, LanguageCode(language));
    settings.sync();
}

bool UseLanguage(QCoreApplication& app, Language language) {
    RemoveInstalled();
    // Set before any translator is installed: installing one sends LanguageChange, and whoever
    // answers it by asking CurrentLanguage() must get the new language.
    current = language;
    if (language != Language::Original) {
        auto* ours = new QTranslator(&app);
        if (ours->load(QStringLiteral(":/i18n/vrediteli_") + LanguageCode(language))) {
            QCoreApplication::installTranslator(ours);
            installed[0] = ours;
        } else {
            // Without the catalogue the first slot stays null and tr() falls back to the source
            // texts.
            delete ours;
        }
    }
    if (language == Language::English) {
        // Qt's own texts are English already.
        if (!installed[0]) {
            // Nothing was installed or removed: the widgets still hear of the change.
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(&app, &change);
        }
        return true;
    }
    auto* qt = new QTranslator(&app);
    const QLocale locale = language == Language::Ukrainian
                               ? QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                               : QLocale(QLocale::Russian, QLocale::Russia);
    // Looks in Qt's own translations folder for names such as qtbase_uk.qm.
    if (!qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    installed[1] = qt;
    return QCoreApplication::installTranslator(qt);
}

Language CurrentLanguage() {
    return current;
}

// Goes through UseLanguage, so it also drops the translators of another language and makes the
// original one current.
bool LoadQtTranslations(QCoreApplication& app) {
    return UseLanguage(app, Language::Original);
}

}  // namespace vr
