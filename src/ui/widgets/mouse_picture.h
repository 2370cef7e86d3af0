#pragma once

#include <QPointF>
#include <vector>

#include "ui/widgets/picture.h"

namespace mousedeck::ui {

// The product's top view with one numbered marker per button: a line from
// the button to the end of its label, where the number sits (both points in
// the picture's own coordinates, as the description gives them), scaled
// with the picture. A click on a number chooses it.
class MousePicture : public Picture {
    Q_OBJECT
public:
    explicit MousePicture(QWidget* parent = nullptr);

    struct Marker {
        QPointF button;
        QPointF label;
    };
    void SetMarkers(std::vector<Marker> markers);
    void SetSelected(int index);
    int Selected() const { return selected_; }
    // The number's centre in widget coordinates; for tests and hit testing.
    QPointF MarkerCentre(int index) const;
    int MarkerCount() const { return static_cast<int>(markers_.size()); }

signals:
    void markerClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double MarkerRadius() const;
    QPointF ToWidget(QPointF point) const;

    std::vector<Marker> markers_;
    int selected_ = -1;
};

}  // namespace mousedeck::ui
