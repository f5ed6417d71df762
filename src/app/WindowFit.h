#pragma once
// How the window fits the screen it is on: the client area's controls follow its size (the
// panes take the extra room, or give some up on a small screen, the rest keeps its place),
// and a remembered placement is brought back onto a screen that exists.

#include <QList>
#include <QObject>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QWidget>
#include <vector>

namespace vr {

// What a control does when the client area is larger or smaller than designed. Each figure
// is a share of the change: the control moves or grows by that share of it.
enum class Column { None, Left, Right };
struct FitRule {
    QWidget* widget = nullptr;
    QRect designed;  // its place in the client area of the designed size
    Column column = Column::None;
    bool growsWide = false;  // takes its column's extra width (or the move of the right column)
    int rowsAbove = 0;       // of its column's stretching rows, how many are above it
    bool growsTall = false;  // is one of its column's stretching rows
};

// Keeps the controls of a client area placed by their rules whenever the area is resized.
class ClientFit : public QObject {
  public:
    ClientFit(QWidget* client, QSize designed, std::vector<FitRule> rules);
    // Places every control for the client area's present size.
    void Apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* client_;
    QSize designed_;
    std::vector<FitRule> rules_;
};

// The frame geometry `wanted` brought onto the free areas of the screens there are: onto the one
// it overlaps most (or the first when it overlaps none), no larger than that area.
QRect OntoScreens(const QRect& wanted, const QList<QRect>& freeAreas);
// The free areas of the screens there are now.
QList<QRect> FreeScreenAreas();

// The window's placement as the settings keep it: its normal geometry and whether it was
// maximised.
struct Placement {
    QRect geometry;
    bool maximized = false;
};
void StorePlacement(QSettings& settings, const Placement& placement);
// None when nothing (or nothing usable) is kept.
bool LoadPlacement(const QSettings& settings, Placement& placement);

}  // namespace vr
