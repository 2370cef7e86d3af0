#pragma once

#include <QAbstractButton>
#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace mousedeck::ui {

class BatteryGauge;
class Picture;
class UiTexts;

// One catalogue product: its picture, name, the state of each connection
// mode it has, the firmware version and (for a product with a receiver) the
// battery. A button: click, Space or Enter chooses it.
class DeviceCard : public QAbstractButton {
    Q_OBJECT
public:
    DeviceCard(const UiTexts& texts, int device_type, const QString& name, const QString& picture,
               std::vector<int> connection_modes, bool has_battery, QWidget* parent = nullptr);

    int DeviceType() const { return device_type_; }
    // Any of its connection modes reaches the mouse.
    bool Present() const;

    void SetModeState(int connection_mode, int state);
    void SetAllAbsent();
    void SetVersion(int connection_mode, int release_number);
    void SetBattery(std::optional<int> percent);
    void SetSelected(bool selected);
    void Retranslate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowModes();

    const UiTexts& texts_;
    const int device_type_;
    const QString name_;
    Picture* picture_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* modes_label_ = nullptr;
    QLabel* version_label_ = nullptr;
    BatteryGauge* battery_ = nullptr;
    std::vector<int> modes_;
    std::map<int, int> states_;    // connection mode -> online state
    std::map<int, int> versions_;  // connection mode -> release number
    bool selected_ = false;
};

// "v1.05" from a release number (bcdDevice), the digits the About box shows.
QString ReleaseText(int release_number);

}  // namespace mousedeck::ui
