#pragma once

#include <QWidget>
#include <optional>

namespace mousedeck::ui {

// A small battery: outline, a fill for the level and the percentage beside
// it. Empty while the level is unknown. The accessible name is set by the
// owner (its caption); the accessible description carries the value.
class BatteryGauge : public QWidget {
    Q_OBJECT
public:
    explicit BatteryGauge(QWidget* parent = nullptr);

    void SetLevel(std::optional<int> percent);
    std::optional<int> Level() const { return level_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> level_;
};

}  // namespace mousedeck::ui
