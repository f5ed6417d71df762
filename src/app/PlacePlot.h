#pragma once
// A name's place over time in list 1 and list 2, as a small plot painted here: one line per
// list (place 1 at the top), its budget line dashed in the same colour, the dates along the
// bottom. Exportable as PNG.

#include <QDialog>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "session/NameOverTime.h"

namespace vr {

class PlacePlot : public QWidget {
    Q_OBJECT
  public:
    explicit PlacePlot(QWidget* parent = nullptr);

    // The places of the name in each version of list 1 and list 2 (either may be empty).
    void SetPlaces(std::vector<PlaceAt> list1, std::vector<PlaceAt> list2);
    const std::array<std::vector<PlaceAt>, 2>& Places() const { return places_; }
    // The plot as a PNG file; false when it cannot be written.
    bool SavePng(const QString& file);

    QSize sizeHint() const override { return {560, 300}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<std::vector<PlaceAt>, 2> places_;
};

// The plot with "Сохранить PNG…" and "Закрыть", titled with the name.
class PlacePlotDialog : public QDialog {
    Q_OBJECT
  public:
    PlacePlotDialog(const QString& name, std::vector<PlaceAt> list1, std::vector<PlaceAt> list2,
                    QWidget* parent = nullptr);
    PlacePlot* Plot() const { return plot_; }

  private:
    PlacePlot* plot_ = nullptr;
};

}  // namespace vr
