#include "app/ErrorReporter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "session/FailureText.h"

namespace vr {

QString ErrorText(const char* message) {
    return QString::fromStdString(FailureText(message));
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
