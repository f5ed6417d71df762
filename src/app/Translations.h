#pragma once
// Qt's own texts (message-box buttons, the panes' context menu) in the window's language.

#include <QCoreApplication>

namespace vr {

// Installs Qt's Russian translations (Debian's qt6-translations-l10n) into `app`. False when
// they are not installed: Qt's texts then stay English and nothing else changes.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace vr
