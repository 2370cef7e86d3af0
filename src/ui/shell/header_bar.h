#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace mousedeck::ui {

class BatteryGauge;
class UiTexts;

// The line above the views: product name, connection caption, battery,
// profile button, restore defaults and settings. The device's own controls
// (battery, profile, restore defaults) show only with the device pages.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    HeaderBar(const UiTexts& texts, const QString& skin_folder, QWidget* parent = nullptr);

    void SetProductName(const QString& name);
    void SetCaption(int text_number);
    void SetBattery(std::optional<int> percent, bool has_battery);
    void SetProfileName(const QString& name);
    void ShowDeviceControls(bool shown);
    void ShowSettingsButton(bool shown);
    void Retranslate();

    int Caption() const { return caption_text_; }
    QString CaptionText() const;
    // What the profile list opens next to.
    QWidget* ProfileButton() const;

signals:
    void profileClicked();
    void restoreDefaultsClicked();
    void settingsClicked();

private:
    const UiTexts& texts_;
    QLabel* product_ = nullptr;
    QLabel* caption_ = nullptr;
    BatteryGauge* battery_ = nullptr;
    QToolButton* profile_ = nullptr;
    QToolButton* restore_ = nullptr;
    QToolButton* settings_ = nullptr;
    int caption_text_ = 50;
    bool has_battery_ = false;
    bool device_controls_ = false;
};

}  // namespace mousedeck::ui
