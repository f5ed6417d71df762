#pragma once
// The window's side of the history: the file it records into (or none), the offer of the
// newest recorded copy when a page cannot be fetched, the mark that copy leaves on the status
// line, and "Что изменилось" for list 1 or 2 with its marks in the pane.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/ChangesDialog.h"
#include "app/PlacePlot.h"
#include "session/ListRecorder.h"
#include "session/Session.h"

namespace vr {

class WindowHistory {
  public:
    // Whether to show the copy of `when` ("15.12.2026 19:40") of the page at `address` that
    // could not be fetched (`failure`). The window asks with a question box; tests answer.
    using Offer =
        std::function<bool(const QString& address, const QString& when, const QString& failure)>;
    // What is said on the status line (once for the history's own failure).
    using Say = std::function<void(const QString& text)>;

    WindowHistory(Session& session, QWidget* window, Say say);
    ~WindowHistory();
    WindowHistory(const WindowHistory&) = delete;
    WindowHistory& operator=(const WindowHistory&) = delete;

    // Records into `file` from now on; none: no history at all (nothing recorded, nothing
    // offered). A file that cannot be used is said once, and the window goes on without it.
    void Use(const std::optional<std::filesystem::path>& file);
    // The file given to Use; none when the history is off.
    const std::optional<std::filesystem::path>& File() const { return file_; }
    bool InUse() const { return recorder_.has_value() && recorder_->Store().Available(); }
    void SetOffer(Offer offer) { offer_ = std::move(offer); }

    // "Что изменилось…" for each list: in its pane's context menu, and as "Что изменилось в
    // списке 1"/"… 2" in `menu`, which holds the shortcuts Ctrl+Alt+1 and 2.
    void AddCommands(QWidget* pane1, QWidget* pane2, QMenu* menu);
    QAction* ChangesOf(Side side) const { return side == Side::First ? changes1_ : changes2_; }
    QAction* MenuChangesOf(Side side) const {
        return side == Side::First ? menuChanges1_ : menuChanges2_;
    }

    // The session took a page from the history; the next list loaded is marked on the status
    // line. TakeStoredMark gives that mark once: " (из истории от 15.12.2026 19:40)", or
    // empty.
    void StoredShown(UtcTime fetched);
    QString TakeStoredMark();

    // The list in the row's pane changed: its change marks are dropped.
    void ListChanged(Side side);
    // The change marks of the last comparison shown for the row's list, when its later
    // version is the one the pane holds; empty otherwise.
    const std::vector<std::uint8_t>& ChangeMarksOf(Side side) const;

    // Opens "Что изменилось" for the row's list; `marksChanged` is called when the pane's
    // change marks change. Throws std::runtime_error (UTF-8) when there is nothing to compare.
    ChangesDialog* OpenChanges(Side side, std::function<void()> marksChanged);
    ChangesDialog* Dialog() const { return dialog_.data(); }

    // "В истории…" on the find bar: the name's place in every recorded version of list 1
    // and list 2, as a plot.
    QAction* AddPlotCommand(QWidget* findBar);
    QAction* PlotCommand() const { return plot_; }
    // The commands' texts again, in the language now in use.
    void Retranslate();
    // Opens the plot of `name` (as typed). Throws std::runtime_error (UTF-8) without a history.
    PlacePlotDialog* OpenPlot(const QString& name);
    PlacePlotDialog* Plot() const { return plotDialog_.data(); }

  private:
    Session& session_;
    QWidget* window_;
    Say say_;
    Offer offer_;
    std::optional<HistoryRecorder> recorder_;
    std::optional<UtcTime> stored_;
    std::array<std::vector<std::uint8_t>, 2> changeMarks_;
    QAction* changes1_ = nullptr;
    QAction* changes2_ = nullptr;
    QAction* menuChanges1_ = nullptr;
    QAction* menuChanges2_ = nullptr;
    std::optional<std::filesystem::path> file_;
    QPointer<ChangesDialog> dialog_;
    QAction* plot_ = nullptr;
    QPointer<PlacePlotDialog> plotDialog_;
};

}  // namespace vr
