#pragma once
// "Find me": a bar under the client area with a field for a name. Every line holding the name
// is marked in all five panes and each pane shows its selected match; Enter and Shift+Enter
// select the next and the previous match in every pane at once. Beside the field, for list 1
// and list 2, the standing of the selected line: its place, how many above it are also on
// the other list and the place it would have if they all went there.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/PaneView.h"
#include "session/FindMe.h"

namespace vr {

// Lists longer than this many lines are searched when typing pauses for kFindPauseMs, not on
// every letter: a search of such a list takes long enough to be felt between keys.
inline constexpr std::size_t kFindAtOnceLines = 100000;
inline constexpr int kFindPauseMs = 150;
// Panes of at least this many lines are indexed for the search (FindIndex, StandingIndex) on
// threads of their own; shorter ones are scanned on every search, which takes no time to feel.
inline constexpr std::size_t kFindIndexLines = 20000;

class FindBar : public QToolBar {
    Q_OBJECT
  public:
    // `views`: panes 1 to 5; list 1 and list 2 are the first two.
    explicit FindBar(const std::array<PaneView*, 5>& views, QWidget* parent = nullptr);

    QLineEdit* Field() const { return field_; }
    QLabel* Figures() const { return figures_; }
    // "Во всех специальностях": the name on every list of the catalogue; enabled while the
    // field holds a name.
    QAction* Everywhere() const { return everywhere_; }

    // Shows the bar with the field focused and its text selected, and searches it again.
    void Open();
    // Hides the bar and takes the marks of the search off every pane.
    void Close();
    // The bar open on `name`, searched again in the panes as they are now.
    void ShowName(const QString& name);
    // Searches the field's text again in the panes as they are now, from the first match;
    // does nothing while the bar is closed.
    void SearchAgain();
    // Selects the next (step 1) or previous (step -1) match in every pane.
    void Step(int step);
    // Starts indexing, off the window's thread, each long pane whose index is missing or behind
    // the pane (the window calls it when a list is loaded; a search calls it too). Until an
    // index is ready its pane is searched line by line, with the same answers.
    void Prepare();

  signals:
    void opened();
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The bar's texts and figures again, in the language now in use.
    void changeEvent(QEvent* event) override;

  private:
    // Names the buttons Qt adds to the field and the bar.
    void NameClearButton();
    void Show();
    // Searches the field's text now, or after a pause in typing when a pane is long.
    void Edited();

    // One index made on a thread of its own from the panes as they were at `versions`.
    template <class Index>
    struct Build {
        std::array<std::uint64_t, 2> versions{};
        std::shared_future<std::shared_ptr<const Index>> ready;
    };
    // The text of a pane at one version, copied once for every index made from it.
    struct Snapshot {
        std::uint64_t version = 0;
        std::shared_ptr<const std::string> text;
    };
    const FindIndex* ReadyFind(std::size_t pane);
    const StandingIndex* ReadyStanding(std::size_t list);
    std::shared_ptr<const std::string> TextOf(std::size_t pane);
    template <class Index, class Make>
    void Start(Build<Index>& build, Make make);

    std::array<PaneView*, 5> views_;
    QLabel* caption_ = nullptr;
    QLineEdit* field_ = nullptr;
    QLabel* figures_ = nullptr;
    QAction* everywhere_ = nullptr;
    QPointer<QWidget> returnFocus_;  // where the focus was when the bar opened
    QTimer* pause_ = nullptr;        // the pause in typing a long list's search waits for
    std::string name_;               // the searched name (Windows-1251)
    std::array<std::size_t, 5>
        selected_{};  // each pane's selected match, an index into its found lines
    std::array<Snapshot, 5> snapshots_;
    std::array<Build<FindIndex>, 5> finds_;
    std::array<Build<StandingIndex>, 2> standings_;  // of list 1 and list 2 against the other
    struct Builder {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };
    std::vector<Builder> builders_;  // joined when the bar goes
};

}  // namespace vr
