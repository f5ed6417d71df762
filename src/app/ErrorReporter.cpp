#include "app/ErrorReporter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace vr {

QString ErrorText(const char* message) {
    QString text = QString::fromUtf8(message);
    if (!text.isEmpty() && text.back().unicode() > u'.') {
        text += u'.';
    }
    return text;
}

QString ErrorCaption() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowErrorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, ErrorCaption(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

}  // namespace vr
