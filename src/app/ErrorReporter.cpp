#include "app/ErrorReporter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "app/StatusTexts.h"
#include "app/Translations.h"
#include "session/FailureText.h"
#include "text/TerminalText.h"

namespace vr {

QString ErrorText(const char* message) {
    // A site's reason phrase or address may carry control characters: shown as U+FFFD.
    return StatusTexts::Failure(QString::fromStdString(PrintableText(FailureText(message))));
}

QString ErrorCaption() {
    if (CurrentLanguage() == Language::Original) {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
    // A file name reads as nothing in Ukrainian or English: the box is titled as the window.
    return QCoreApplication::translate("vr::TForm1", "Вредители");
}

QString ShownText(const QString& text) {
    if (text.size() <= kShownLength) {
        return text;
    }
    // The start names the failure and the end gives the reason; an address between them may
    // be as long as a hostile site makes it.
    const qsizetype tail = kShownLength / 3;
    const qsizetype head = kShownLength - tail - 1;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

void ShowErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, ErrorCaption(), ShownText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Site text reaches the message (a reason phrase, an address): never as markup.
    box.setTextFormat(Qt::PlainText);
    if (ShownText(text) != text) {
        box.setDetailedText(text);  // the whole message stays at hand
    }
    box.exec();
}

}  // namespace vr
