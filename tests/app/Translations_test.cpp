// Qt's own texts inside the Russian window are Russian too.

#include "app/Translations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include "app/PaneView.h"
#include "text/ListPane.h"

namespace vr {
namespace {

// Removes every translator the test installed, so that other tests see Qt's own texts.
class TranslationsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST_F(TranslationsTest, ButtonsAndThePanesMenuSpeakRussian) {
    ASSERT_TRUE(LoadQtTranslations(*qApp)) << "qt6-translations-l10n is not installed";

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), QStringLiteral("текст"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));

    // The panes' context menu, read while it is open.
    ListPane pane;
    pane.Append("line");
    PaneView view(pane);
    view.resize(200, 100);
    view.show();
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    captions << action->text().section(QLatin1Char('\t'), 0, 0);
                }
            }
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("&Копировать"), QStringLiteral("Выделить всё")}));
}

}  // namespace
}  // namespace vr
