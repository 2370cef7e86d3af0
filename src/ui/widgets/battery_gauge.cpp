/*
 * Paints a battery whose size follows the font height: an outline, a tip and, when the level is
 * known, a fill proportional to it plus the percentage text. Without a level only the outline and
 * tip are drawn.
 */
#include "ui/widgets/battery_gauge.h"

#include <QPainter>
#include <algorithm>

#include "ui/shell/look.h"

namespace mousedeck::ui {

BatteryGauge::BatteryGauge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BatteryGauge::SetLevel(std::optional<int> percent) {
    if (percent) {
        // Out-of-range levels are clamped: 130 becomes 100 and -5 becomes 0.
        percent = std::clamp(*percent, 0, 100);
    }
    level_ = percent;
    setAccessibleDescription(level_ ? QStringLiteral("%1%").arg(*level_) : QString());
    update();
}

QSize BatteryGauge::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // Two font heights hold the battery and its tip; " 100%" is the widest label.
    return {metrics.height() * 2 + metrics.horizontalAdvance(QStringLiteral(" 100%")), metrics.height()};
}

void BatteryGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int h = fontMetrics().height();
    const QRectF body(1.5, h * 0.2, h * 1.6, h * 0.6);
    const QRectF tip(body.right(), body.center().y() - h * 0.12, h * 0.12, h * 0.24);
    painter.setPen(QPen(look::kSecondary, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, 2, 2);
    painter.fillRect(tip, look::kSecondary);
    if (level_) {
        const QRectF inner = body.adjusted(2, 2, -2, -2);
        QRectF fill = inner;
        // With a 20-pixel font height the body is 32 wide and the inner area 28, so 50% fills 14.
        fill.setWidth(inner.width() * *level_ / 100.0);
        painter.fillRect(fill, *level_ <= 20 ? look::kLow : look::kGood);
        painter.setPen(look::kText);
        painter.drawText(QRectF(tip.right() + h * 0.3, 0, width() - tip.right(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("%1%").arg(*level_));
    }
}

}  // namespace mousedeck::ui
