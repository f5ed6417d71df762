#pragma once
// "Справка": the keyboard table, what the marks and lines in the panes mean, and About.

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace vr {

// What About says of this run: where the program looks and keeps things.
struct AboutFacts {
    QString siteRoot;
    QString settingsFile;
    QString historyFile;    // empty: no history kept
    QString resultsFolder;  // where "Результаты поиска" is made
};

// One row of the keyboard table: the keys and what they do.
using KeyRow = std::pair<QString, QString>;

class HelpMenu : public QObject {
    Q_OBJECT
  public:
    // Appends the menu to `bar`; `window` owns the dialogs, `facts` is asked when About opens.
    HelpMenu(QMenuBar* bar, QWidget* window, std::function<AboutFacts()> facts);

    QMenu* Menu() const { return menu_; }
    QAction* Keys() const { return keys_; }      // "Клавиши"
    QAction* Legend() const { return legend_; }  // "Обозначения"
    QAction* About() const { return about_; }    // "О программе"
    // The dialog each opened last (none before); for tests.
    QDialog* KeysDialog() const { return keysDialog_; }
    QDialog* LegendDialog() const { return legendDialog_; }
    QDialog* AboutDialog() const { return aboutDialog_; }

    // Every key the window answers: its commands' shortcuts, then the keys of its controls.
    std::vector<KeyRow> KeyRows() const;
    QString AboutText() const;
    // The menu's texts in the language now in use; the dialogs take it when they open.
    void Retranslate();

  private:
    void ShowKeys();
    void ShowLegend();
    void ShowAbout();
    QDialog* NewDialog(QDialog*& slot, const char* name, const QString& title);

    QWidget* window_;
    std::function<AboutFacts()> facts_;
    QMenu* menu_;
    QAction* keys_;
    QAction* legend_;
    QAction* about_;
    QDialog* keysDialog_ = nullptr;
    QDialog* legendDialog_ = nullptr;
    QDialog* aboutDialog_ = nullptr;
};

}  // namespace vr
