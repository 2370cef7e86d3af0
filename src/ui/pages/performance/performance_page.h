#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "pages/performance/performance_view.h"
#include "ui/pages/device_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace mousedeck::app {
class ApplicationController;
}

namespace mousedeck::ui {

class UiTexts;

// The performance tab: the DPI stages (value, colour, the active one), their
// count, the slider of the active stage with the sensor's end captions, the
// report rate, lift-off, sensor options, sleep and the two power options,
// and the button response time. Every control stores through the core's
// page actions, which queue the command for the worker; a fill (Refresh)
// shows the current profile's values again and never stores anything.
class PerformancePage : public DevicePage {
    Q_OBJECT
public:
    // Opens the colour dialog on a stage colour (0x00BBGGRR); 0 when it was
    // cancelled, which changes nothing.
    using ColourChooser = std::function<int(int colour, QWidget* parent)>;

    PerformancePage(const UiTexts& texts, app::ApplicationController& controller, ColourChooser choose_colour,
                    QWidget* parent = nullptr);

    int TabText() const override;
    void Refresh() override;
    void Retranslate() override;

    // A group that goes beside the page's own (the desktop's pointer settings).
    void AddSideGroup(QWidget* group);

    // What the page shows, for tests and accessibility checks.
    const pages::performance::PerformanceView& Shown() const { return view_; }
    QLineEdit& StageField(int stage);
    QToolButton& StageColourButton(int stage);
    QRadioButton& StageChoice(int stage);
    QComboBox& StageCountBox() { return *stage_count_; }
    QSlider& Slider() { return *slider_; }
    QPushButton* ReportRateButton(int hz);  // null when the rate is not offered
    std::vector<int> OfferedReportRates() const;
    QGroupBox& LiftOffGroup() { return *lift_off_group_; }
    QGroupBox& SensorGroup() { return *sensor_group_; }
    QLineEdit& DebounceField() { return *debounce_; }
    QComboBox& SleepBox() { return *sleep_; }

private:
    struct StageEntry {
        QWidget* row = nullptr;
        QRadioButton* choice = nullptr;
        QLineEdit* value = nullptr;
        QToolButton* colour = nullptr;
    };

    QWidget* BuildDpiArea();
    QWidget* BuildReportRateArea();
    QWidget* BuildSensorArea();
    QWidget* BuildPowerArea();
    void ShowStages();
    void ShowSlider();
    void ShowReportRates();
    void ShowColour(int stage);

    void OnStageChosen(int stage);
    void OnStageTyped(int stage);
    void OnStageColour(int stage);
    void OnSliderMoved(int position);
    void OnSliderReleased();
    void OnStageCountChosen(int index);
    void OnDebounceTyped(const QString& text);
    void OnDebounceCommitted();

    const UiTexts& texts_;
    app::ApplicationController& controller_;
    const ColourChooser choose_colour_;
    pages::performance::PerformanceView view_;
    int sensor_code_ = 0;
    bool filling_ = false;  // a fill changes controls; their handlers store nothing then

    QGroupBox* dpi_group_ = nullptr;
    std::array<StageEntry, 6> stages_{};
    QButtonGroup* stage_choices_ = nullptr;
    QLabel* stage_count_caption_ = nullptr;
    QComboBox* stage_count_ = nullptr;
    QToolButton* dpi_reset_ = nullptr;
    QLabel* slider_min_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* slider_max_ = nullptr;
    QLabel* slider_value_ = nullptr;
    QPushButton* dpi_send_ = nullptr;

    QGroupBox* report_group_ = nullptr;
    QWidget* report_row_ = nullptr;
    QButtonGroup* report_choices_ = nullptr;
    std::vector<QPushButton*> report_buttons_;
    QToolButton* report_reset_ = nullptr;

    QGroupBox* sensor_group_ = nullptr;
    std::array<QCheckBox*, 3> sensor_boxes_{};
    QGroupBox* lift_off_group_ = nullptr;
    QRadioButton* lift_low_ = nullptr;
    QRadioButton* lift_high_ = nullptr;

    QGroupBox* power_group_ = nullptr;
    QLabel* sleep_caption_ = nullptr;
    QComboBox* sleep_ = nullptr;
    QCheckBox* wake_on_move_ = nullptr;
    QCheckBox* lights_off_ = nullptr;
    QLabel* debounce_caption_ = nullptr;
    QLineEdit* debounce_ = nullptr;
    QLabel* debounce_unit_ = nullptr;

    QVBoxLayout* side_column_ = nullptr;
};

}  // namespace mousedeck::ui
