#pragma once
// "Find me": a bar under the client area with a field for a name. Every line holding the name
// is marked in all five panes and each pane shows its selected match; Enter and Shift+Enter
// select the next and the previous match in every pane at once. Beside the field, for list 1
// and list 2, the standing of the selected line: its place, how many above it are also on
// the other list and the place it would have if they all went there.

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <cstddef>
#include <string>

#include "app/PaneView.h"

namespace vr {

// Lists longer than this many lines are searched when typing pauses for kFindPauseMs, not on
// every letter: a search of such a list takes long enough to be felt between keys.
inline constexpr std::size_t kFindAtOnceLines = 100000;
inline constexpr int kFindPauseMs = 150;

class FindBar : public QToolBar {
    Q_OBJECT
  public:
    // `views`: panes 1 to 5; list 1 and list 2 are the first two.
    explicit FindBar(const std::array<PaneView*, 5>& views, QWidget* parent = nullptr);

    QLineEdit* Field() const { return field_; }
    QLabel* Figures() const { return figures_; }

    // Shows the bar with the field focused and its text selected, and searches it again.
    void Open();
    // Hides the bar and takes the marks of the search off every pane.
    void Close();
    // Searches the field's text again in the panes as they are now, from the first match;
    // does nothing while the bar is closed.
    void SearchAgain();
    // Selects the next (step 1) or previous (step -1) match in every pane.
    void Step(int step);

  signals:
    void opened();
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show();
    // Searches the field's text now, or after a pause in typing when a pane is long.
    void Edited();

    std::array<PaneView*, 5> views_;
    QLineEdit* field_ = nullptr;
    QLabel* figures_ = nullptr;
    QTimer* pause_ = nullptr;  // the pause in typing a long list's search waits for
    std::string name_;         // the searched name (Windows-1251)
    std::array<std::size_t, 5>
        selected_{};  // each pane's selected match, an index into its found lines
};

}  // namespace vr
