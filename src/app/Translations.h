#pragma once
// The window's language: its own texts (translations/vrediteli_*.ts, built into the program)
// and Qt's own texts (message-box buttons, the panes' context menu) follow one choice.

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <optional>

namespace vr {

// The texts the window was written in (Russian) or one of their translations.
enum class Language { Original, Ukrainian, English };

// "ru", "uk" or "en" (as --lang and the settings file name them); nothing for anything else.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// The language a locale name asks for: uk* Ukrainian, en* English, anything else (Russian,
// C, POSIX, none) the original texts.
Language LanguageOfLocale(const QString& locale);
// The locale the environment names for messages: LC_ALL, else LC_MESSAGES, else LANG.
QString MessagesLocale();

// The window's language: `given` (--lang) when there is one, else the one remembered in
// `settings`, else the locale's.
Language ChooseLanguage(const std::optional<Language>& given, const QSettings& settings);
// Remembers the language chosen in the window.
void RememberLanguage(Language language, QSettings& settings);

// Installs the translations of `language` into `app` in place of the ones before; every widget
// then gets a LanguageChange event. False when Qt's own catalogue for it is not installed:
// Qt's texts then stay English.
bool UseLanguage(QCoreApplication& app, Language language);
// The language last given to UseLanguage (the original texts before any).
Language CurrentLanguage();

// Qt's own texts in the original language (Debian's qt6-translations-l10n).
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace vr
