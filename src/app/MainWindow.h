#pragma once
// The program's one window, TForm1: five list panes, two selector rows with their place
// labels, and a menu bar of four commands. The window owns the catalogue, the tables through
// which the handlers reach panes and selectors, and the page source every fetch goes through.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Choosers.h"
#include "app/ErrorReporter.h"
#include "app/PaneView.h"
#include "app/Selector.h"
#include "site/Catalogue.h"
#include "site/HttpClient.h"
#include "site/PageSource.h"
#include "text/ListPane.h"

namespace vr {

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window and runs FormCreate before returning; the window is not shown yet.
    // Without a page source the window fetches through its own HTTP client; without a
    // reporter failures go to a message box.
    explicit TForm1(std::string siteRoot, PageSource pageSource = {}, ErrorReporter reporter = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    const PaneTable& Memos() const { return memos_; }
    const TChooser& Choosers(int index1) const { return choosers_[index1]; }
    const TSource& Sources() const { return sources_; }
    std::int32_t SourceCount() const { return sourceCount_; }
    const std::string& SiteRoot() const { return siteRoot_; }

    // Empties panes 1 to 5, in that order; selectors and labels stay.
    void ClearPanes();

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
    std::string FetchPage(const std::string& address);
    ChooserContext Context() const { return {choosers_, memos_, sources_, fetch_}; }

    std::string siteRoot_;
    std::unique_ptr<HttpClient> IdHTTP1;
    PageSource pageSource_;
    PageSource fetch_;  // pageSource_ under the busy cursor
    ErrorReporter report_;
    std::array<ListPane, 5> panes_;
    PaneTable memos_;
    ChooserTable choosers_;
    std::int32_t sourceCount_ = 0;
    TSource sources_;
};

}  // namespace vr
