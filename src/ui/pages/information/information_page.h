#pragma once

#include "ui/pages/device_page.h"

class QLabel;
class QPushButton;

namespace mousedeck::app {
class ApplicationController;
}

namespace mousedeck::ui {

class UiTexts;

// The last tab: the product, the firmware of the mouse and of its
// receiver, the application's version, and restore defaults. The firmware
// checks join it with the updates.
class InformationPage : public DevicePage {
    Q_OBJECT
public:
    InformationPage(const UiTexts& texts, app::ApplicationController& controller, QWidget* parent = nullptr);

    int TabText() const override;
    void Refresh() override;
    void Retranslate() override;

signals:
    void restoreDefaultsClicked();

private:
    const UiTexts& texts_;
    app::ApplicationController& controller_;
    QLabel* product_ = nullptr;
    QLabel* mouse_caption_ = nullptr;
    QLabel* mouse_version_ = nullptr;
    QLabel* receiver_caption_ = nullptr;
    QLabel* receiver_version_ = nullptr;
    QLabel* app_caption_ = nullptr;
    QLabel* app_version_ = nullptr;
    QPushButton* restore_ = nullptr;
};

}  // namespace mousedeck::ui
