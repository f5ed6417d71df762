#pragma once
// Shows one ListPane in a read-only text box. The model is the truth; the view redraws from
// it in one piece: when the outermost update bracket closes, or once per event-loop turn for
// changes made outside a bracket — never once per appended line.

#include <QPlainTextEdit>
#include <QString>
#include <string_view>

#include "text/ListPane.h"

namespace vr {

class PaneView : public QPlainTextEdit, public PaneListener {
    Q_OBJECT
  public:
    explicit PaneView(ListPane& pane, QWidget* parent = nullptr);
    ~PaneView() override;
    PaneView(const PaneView&) = delete;
    PaneView& operator=(const PaneView&) = delete;

    ListPane& Pane() const { return pane_; }

    // Shows the model's text now.
    void Refresh();
    // How many times the shown text was replaced (for tests of the redraw rule).
    int RefreshCount() const { return refreshCount_; }

    // A pane's whole text as shown: CR LF becomes a line break, the last one is dropped, a
    // lone CR or LF inside a line shows as a space.
    static QString DisplayText(std::string_view text);

    void PaneContentChanged() override;
    void PaneUpdateEnded() override;
    void PaneCaretReset() override;

  private:
    ListPane& pane_;
    bool refreshPending_ = false;
    int refreshCount_ = 0;
};

}  // namespace vr
