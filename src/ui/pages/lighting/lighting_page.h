#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "pages/lighting/lighting_view.h"
#include "ui/pages/device_page.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace mousedeck::app {
class ApplicationController;
}

namespace mousedeck::ui {

class HueSaturationField;
class UiTexts;

// The lighting tab: the effect list (one entry per lighting row of the
// current profile), and for the chosen effect what its row offers:
// brightness, speed, the colour controls (presets, the hue/saturation field,
// R/G/B) and the seven colour slots. Every change stores through the page
// actions, which queue the lighting command; an effect whose row is gone
// stores and sends nothing. A fill (Refresh) never stores.
class LightingPage : public DevicePage {
    Q_OBJECT
public:
    // The page's own presets, 0x00BBGGRR.
    static constexpr std::array<int, 8> kPresets = {0x0000FF, 0xFF00F0, 0xFF0C00, 0xFCFF00,
                                                    0x06FF00, 0x00DEFF, 0x0048FF, 0xFFFFFF};
    static constexpr int kSlots = 7;

    // The reset's question is the page actions' (they ask through the window).
    LightingPage(const UiTexts& texts, app::ApplicationController& controller, QWidget* parent = nullptr);

    int TabText() const override;
    void Refresh() override;
    void Retranslate() override;

    // What the page shows, for tests and accessibility checks.
    const pages::lighting::LightingView& Shown() const { return view_; }
    QComboBox& EffectList() { return *effects_; }
    QToolButton& ResetButton() { return *reset_; }
    QGroupBox& LevelGroup() { return *level_group_; }
    QWidget& BrightnessRow() { return *brightness_row_; }
    QWidget& SpeedRow() { return *speed_row_; }
    QSlider& BrightnessSlider() { return *brightness_; }
    QSlider& SpeedSlider() { return *speed_; }
    QLabel& BrightnessValue() { return *brightness_value_; }
    QLabel& SpeedValue() { return *speed_value_; }
    QGroupBox& ColourGroup() { return *colour_group_; }
    QWidget& SlotRow() { return *slot_row_; }
    QAbstractButton& Preset(int index);
    QAbstractButton& Slot(int index);
    int SlotColour(int index) const { return slot_colours_.at(static_cast<std::size_t>(index)); }
    HueSaturationField& Field() { return *field_; }
    QLineEdit& Edit(int component) {
        return *edits_.at(static_cast<std::size_t>(component));
    }  // 0 red .. 2 blue
    QColor SwatchColour() const { return swatch_colour_; }

private:
    QWidget* BuildEffectArea();
    QGroupBox* BuildLevelGroup();
    QGroupBox* BuildColourGroup();
    QWidget* BuildSlotRow();

    void ShowEffect();
    void ShowBrightness(int brightness);
    void ShowSpeed(int speed, bool dragging);
    void ShowSlots(const std::vector<int>& colours);
    void ShowInEdits(int colour);
    void ShowInSwatch(int colour);
    void UncheckPresets();

    void OnEffectChosen(int index);
    void OnBrightnessMoved(int position);
    void OnSpeedMoved(int position);
    void StoreBrightness();
    void StoreSpeed();
    void OnPresetClicked(int index);
    void OnFieldPicked(const QColor& colour);
    void OnEditTyped(int component);
    void ApplyColour(int colour);
    void OnReset();

    const UiTexts& texts_;
    app::ApplicationController& controller_;
    // The window's message box. The reset's question (276, 275) is asked by
    // the page actions themselves, so nothing on this page asks through it yet.
    pages::lighting::LightingView view_;
    std::array<int, kSlots> slot_colours_{};
    QColor swatch_colour_;
    bool filling_ = false;  // a fill changes controls; their handlers store nothing then

    QLabel* effect_caption_ = nullptr;
    QComboBox* effects_ = nullptr;
    QToolButton* reset_ = nullptr;

    QGroupBox* level_group_ = nullptr;
    QWidget* brightness_row_ = nullptr;
    QLabel* brightness_caption_ = nullptr;
    QSlider* brightness_ = nullptr;
    QLabel* brightness_value_ = nullptr;
    QWidget* speed_row_ = nullptr;
    QLabel* speed_caption_ = nullptr;
    QSlider* speed_ = nullptr;
    QLabel* speed_value_ = nullptr;

    QGroupBox* colour_group_ = nullptr;
    QLabel* presets_caption_ = nullptr;
    QButtonGroup* presets_ = nullptr;
    QLabel* field_caption_ = nullptr;
    HueSaturationField* field_ = nullptr;
    QLabel* swatch_ = nullptr;
    std::array<QLabel*, 3> edit_captions_{};
    std::array<QLineEdit*, 3> edits_{};
    QWidget* slot_row_ = nullptr;
    QLabel* slot_caption_ = nullptr;
    QButtonGroup* slots_ = nullptr;
};

}  // namespace mousedeck::ui
