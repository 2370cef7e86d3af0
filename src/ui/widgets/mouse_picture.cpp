/*
 * Overlays numbered markers on a Picture and turns clicks on them into marker choices. Drawing and
 * hit testing both place each number through MarkerCentre, which maps picture coordinates into the
 * fitted PictureRect. What is drawn and what is clicked therefore stay in step after any resize.
 */
#include "ui/widgets/mouse_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/shell/look.h"

namespace mousedeck::ui {

MousePicture::MousePicture(QWidget* parent) : Picture(parent, QSize(360, 360)) {
    setCursor(Qt::PointingHandCursor);
}

void MousePicture::SetMarkers(std::vector<Marker> markers) {
    markers_ = std::move(markers);
    // Keeps the old selection but clamps it into range. With 3 markers, -1 becomes 0 and 5 becomes
    // 2; an empty list gives -1.
    selected_ = markers_.empty() ? -1 : std::min(std::max(selected_, 0), MarkerCount() - 1);
    update();
}

void MousePicture::SetSelected(int index) {
    // Not range-checked: an index outside the markers leaves every marker drawn unselected.
    selected_ = index;
    update();
}

QPointF MousePicture::ToWidget(QPointF point) const {
    const QRectF area = PictureRect();
    const QSizeF natural = NaturalSize();
    if (natural.isEmpty()) {
        return {};
    }
    // Scales by the fitted rectangle over the natural size: a 200x100 picture shown in a 400x200
    // rectangle at (10,0) maps point (50,50) to (110,100).
    return {area.left() + point.x() * area.width() / natural.width(),
            area.top() + point.y() * area.height() / natural.height()};
}

QPointF MousePicture::MarkerCentre(int index) const {
    if (index < 0 || index >= MarkerCount()) {
        return {};
    }
    return ToWidget(markers_[static_cast<std::size_t>(index)].label);
}

double MousePicture::MarkerRadius() const {
    // Grows with the font: a font height of 20 gives 12, and below 15 the 9-pixel floor applies.
    return std::max(9.0, fontMetrics().height() * 0.6);
}

void MousePicture::paintEvent(QPaintEvent* event) {
    // The picture paints first so the markers lie on top of it.
    Picture::paintEvent(event);
    if (!Loaded()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = MarkerRadius();
    for (int index = 0; index < MarkerCount(); ++index) {
        const QPointF centre = MarkerCentre(index);
        const QPointF button = ToWidget(markers_[static_cast<std::size_t>(index)].button);
        const bool selected = index == selected_;
        painter.setPen(QPen(selected ? look::kAccent : look::kSecondary, selected ? 2 : 1));
        painter.drawLine(button, centre);
        painter.setBrush(selected ? look::kAccent : look::kSecondary);
        painter.drawEllipse(button, 3, 3);
        painter.setPen(QPen(selected ? look::kAccent : look::kSecondary, 2));
        painter.setBrush(selected ? look::kAccent : look::kPanel);
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(selected ? QColor(Qt::white) : look::kText);
        painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                         Qt::AlignCenter, QString::number(index + 1));
    }
}

void MousePicture::mousePressEvent(QMouseEvent* event) {
    // The hit circle is 3 pixels wider than the drawn one; when numbers overlap, the lowest index
    // within reach wins.
    const double radius = MarkerRadius() + 3;
    for (int index = 0; index < MarkerCount(); ++index) {
        const QPointF offset = event->position() - MarkerCentre(index);
        if (std::hypot(offset.x(), offset.y()) <= radius) {
            emit markerClicked(index);
            return;
        }
    }
    Picture::mousePressEvent(event);
}

}  // namespace mousedeck::ui
