#pragma once
// The program's one window, TForm1: five list panes, two selector rows with their place
// labels, and a menu bar of four commands. It shows a Session and forwards every event to it;
// what a command does is the session's.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdint>
#include <string>

#include "app/BusyCursor.h"
#include "app/Choosers.h"
#include "app/ErrorReporter.h"
#include "app/PaneView.h"
#include "app/Selector.h"
#include "session/Session.h"
#include "site/Catalogue.h"
#include "site/PageSource.h"

namespace vr {

class TForm1 : public QMainWindow, private SessionView {
    Q_OBJECT
  public:
    // Builds the window and runs FormCreate before returning; the window is not shown yet.
    // Without a page source the session fetches through its own HTTP client; without a
    // reporter failures go to a message box.
    explicit TForm1(std::string siteRoot, PageSource pageSource = {}, ErrorReporter reporter = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    const PaneTable& Memos() const { return memos_; }
    const TChooser& Choosers(int index1) const { return choosers_[index1]; }
    const TSource& Sources() const { return session_.Sources(); }
    std::int32_t SourceCount() const { return session_.SourceCount(); }
    const std::string& SiteRoot() const { return session_.SiteRoot(); }
    Session& CurrentSession() { return session_; }

    // Controls, named as the program names them.
    QMenuBar* MainMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N4 = nullptr;
    QAction* N11 = nullptr;
    QAction* N21 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;  // value labels: places of the selectors' entries
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    PaneView* Memo1 = nullptr;
    PaneView* Memo2 = nullptr;
    PaneView* Memo3 = nullptr;
    PaneView* Memo4 = nullptr;
    PaneView* Memo5 = nullptr;
    Selector* ComboBox1 = nullptr;
    Selector* ComboBox2 = nullptr;

  public slots:
    void FormCreate();
    void N1Click();
    void N4Click();
    void N11Click();
    void N21Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox1KeyPress(unsigned char code);
    void ComboBox2KeyPress(unsigned char code);

  private:
    void BuildLayout();
    void ConnectHandlers();
    // Runs one command under the busy cursor; a failure is reported and goes no further.
    template <class Command>
    void Run(Command&& command) {
        Guarded(report_, [&] {
            BusyCursor busy;
            command();
        });
    }
    Selector* Box(Side side) const { return side == Side::First ? ComboBox1 : ComboBox2; }

    // SessionView: the rows as the session changes them.
    void ItemsFilled(Side side) override;
    void ItemSelected(Side side, int index) override;
    void PlacesShown(Side side) override;

    Session session_;
    ErrorReporter report_;
    PaneTable memos_;
    ChooserTable choosers_;
};

}  // namespace vr
