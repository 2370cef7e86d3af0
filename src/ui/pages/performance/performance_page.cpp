/*
 * Builds the performance tab: up to six DPI stages, each with a radio choice, a typed value and a
 * colour swatch; a slider for the active stage's DPI; report-rate buttons rebuilt from the stored
 * view; sensor and lift-off options; and power settings. Refresh reads a PerformanceView for the
 * current profile and the mouse's identity, then fills every widget while filling_ is set or
 * signals are blocked, so the fill does not write values back. User edits update view_ first and
 * then go to the controller's page actions. Slider drags and debounce typing use Store calls, and
 * the matching Set call follows on release or when the field is committed. Retranslate sets every
 * text and rebuilds the sleep choices in place.
 */
#include "ui/pages/performance/performance_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "app/application_controller.h"
#include "app/task_code.h"
#include "pages/performance/dpi_slider.h"
#include "pages/performance/dpi_values.h"
#include "pages/performance/lift_sensor.h"
#include "pages/performance/power_settings.h"
#include "pages/performance/report_rates.h"
#include "ui/shell/look.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

namespace perf = pages::performance;

// Indices of texts fetched through texts_.Text.
constexpr int kTabText = 802;
constexpr int kDpiAreaText = 850;
constexpr int kStageCountText = 851;
constexpr int kStageText = 852;        // "Stage", before the stage's number
constexpr int kStageColourText = 853;  // "colour", after the stage's name
constexpr int kReportRateText = 854;
constexpr int kReportRateResetText = 855;
constexpr int kLiftOffText = 856;
constexpr int kSensorText = 857;
constexpr int kPowerText = 858;
constexpr int kSleepText = 859;
constexpr int kDebounceText = 860;
constexpr int kSliderText = 862;
constexpr int kDpiResetText = 253;
constexpr int kSendText = 254;
constexpr int kWakeOnMoveText = 533;
constexpr int kLightsOffText = 534;
constexpr int kMillisecondsText = 187;
// Bounds the stage widgets built, the loops over stages_ and the stage-count choices, which run
// from 1 to 6.
constexpr int kMaxStages = 6;

QIcon SwatchIcon(const QColor& colour, const QColor& edge) {
    // The 2-pixel pen is centred on the rectangle's edge, so the rectangle is inset by 2 to keep
    // the stroke inside the 40-pixel pixmap. The icon is shown at 20 by 20, so it is scaled down.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 2));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 2, 36, 36), 8, 8);
    return QIcon(pixmap);
}

QString StageName(const UiTexts& texts, int stage) {
    // Stages are shown 1-based: stage 0 is named as the stage text followed by "1".
    return texts.Text(kStageText) + QLatin1Char(' ') + QString::number(stage + 1);
}

}  // namespace

PerformancePage::PerformancePage(const UiTexts& texts, app::ApplicationController& controller,
                                 ColourChooser choose_colour, QWidget* parent)
    : DevicePage(parent), texts_(texts), controller_(controller), choose_colour_(std::move(choose_colour)) {
    // The DPI area spans the top; below it sit three columns with stretch 3:2:2. The constructor
    // does not call Refresh, so the widgets hold no device values until the first Refresh.
    auto* columns = new QHBoxLayout();
    columns->setSpacing(16);
    auto* first = new QVBoxLayout();
    first->addWidget(BuildReportRateArea());
    first->addWidget(BuildPowerArea());
    first->addStretch(1);
    auto* second = new QVBoxLayout();
    second->addWidget(BuildSensorArea(), 1);
    second->addStretch(0);
    side_column_ = new QVBoxLayout();
    // side_column_ starts with only this stretch, which AddSideGroup keeps as the last item.
    side_column_->addStretch(1);
    columns->addLayout(first, 3);
    columns->addLayout(second, 2);
    columns->addLayout(side_column_, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(16);
    layout->addWidget(BuildDpiArea());
    layout->addLayout(columns);
    layout->addStretch(1);
    Retranslate();
}

int PerformancePage::TabText() const {
    return kTabText;
}

void PerformancePage::AddSideGroup(QWidget* group) {
    // Inserting at count() − 1 keeps the stretch last, so groups stack at the top in the order
    // they are added: the first goes in at 0, the next at 1.
    side_column_->insertWidget(side_column_->count() - 1, group);
}

// --- building ---

QWidget* PerformancePage::BuildDpiArea() {
    dpi_group_ = new QGroupBox(this);
    stage_choices_ = new QButtonGroup(this);
    stage_choices_->setExclusive(true);
    auto* stage_row = new QHBoxLayout();
    stage_row->setSpacing(12);
    // All six stage rows are built once; ShowStages hides the rows beyond the current stage count.
    for (int stage = 0; stage < kMaxStages; ++stage) {
        StageEntry& entry = stages_[static_cast<std::size_t>(stage)];
        entry.row = new QWidget(dpi_group_);
        entry.row->setObjectName(QStringLiteral("DpiStage"));
        entry.choice = new QRadioButton(QString::number(stage + 1), entry.row);
        entry.value = new QLineEdit(entry.row);
        // The validator only limits the field to digits; NormaliseTypedDpi decides the real range
        // per sensor when the field is committed.
        entry.value->setValidator(new QIntValidator(0, 999999, entry.value));
        entry.value->setAlignment(Qt::AlignCenter);
        entry.value->setMaxLength(6);
        // Wide enough for six digits plus 20 pixels of padding.
        entry.value->setFixedWidth(entry.value->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                                   20);
        entry.colour = new QToolButton(entry.row);
        entry.colour->setIconSize(QSize(20, 20));
        auto* box = new QVBoxLayout(entry.row);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        auto* top = new QHBoxLayout();
        top->addWidget(entry.choice);
        top->addStretch(1);
        top->addWidget(entry.colour);
        box->addLayout(top);
        box->addWidget(entry.value);
        // The button id is the stage index, so idClicked hands the stage straight to
        // OnStageChosen.
        stage_choices_->addButton(entry.choice, stage);
        stage_row->addWidget(entry.row);
        // Each lambda captures its own stage by value, so each field and swatch reports its own
        // index.
        connect(entry.value, &QLineEdit::editingFinished, this, [this, stage] { OnStageTyped(stage); });
        connect(entry.colour, &QToolButton::clicked, this, [this, stage] { OnStageColour(stage); });
    }
    connect(stage_choices_, &QButtonGroup::idClicked, this, &PerformancePage::OnStageChosen);
    stage_row->addStretch(1);

    stage_count_caption_ = new QLabel(dpi_group_);
    stage_count_ = new QComboBox(dpi_group_);
    for (int count = 1; count <= kMaxStages; ++count) {
        // The item data carries the count, which OnStageCountChosen reads instead of the index
        // (index = count − 1).
        stage_count_->addItem(QString::number(count), count);
    }
    stage_count_caption_->setBuddy(stage_count_);
    // activated fires only on a user's choice, never on setCurrentIndex.
    connect(stage_count_, &QComboBox::activated, this, &PerformancePage::OnStageCountChosen);
    dpi_reset_ = new QToolButton(dpi_group_);
    dpi_reset_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(dpi_reset_, &QToolButton::clicked, this, [this] { controller_.Actions().ResetDpi(); });
    stage_row->addWidget(stage_count_caption_);
    stage_row->addWidget(stage_count_);
    stage_row->addWidget(dpi_reset_);

    slider_min_ = new QLabel(dpi_group_);
    slider_max_ = new QLabel(dpi_group_);
    for (QLabel* caption : {slider_min_, slider_max_}) {
        caption->setProperty("secondary", true);
    }
    slider_ = new QSlider(Qt::Horizontal, dpi_group_);
    // With tracking on, valueChanged fires throughout a drag; OnSliderMoved only stores the value
    // until release.
    slider_->setTracking(true);
    slider_value_ = new QLabel(dpi_group_);
    // The minimum width fits "00000 DPI", so the row does not shift as the value changes.
    slider_value_->setMinimumWidth(
        slider_value_->fontMetrics().horizontalAdvance(QStringLiteral("00000 DPI")));
    slider_value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dpi_send_ = new QPushButton(dpi_group_);
    connect(slider_, &QSlider::valueChanged, this, &PerformancePage::OnSliderMoved);
    connect(slider_, &QSlider::sliderReleased, this, &PerformancePage::OnSliderReleased);
    connect(dpi_send_, &QPushButton::clicked, this,
            [this] { controller_.PushTask(app::kTaskSendDpiStages); });
    auto* slider_row = new QHBoxLayout();
    slider_row->setSpacing(12);
    slider_row->addWidget(slider_min_);
    slider_row->addWidget(slider_, 1);
    slider_row->addWidget(slider_max_);
    slider_row->addWidget(slider_value_);
    slider_row->addWidget(dpi_send_);

    auto* layout = new QVBoxLayout(dpi_group_);
    layout->setSpacing(16);
    layout->addLayout(stage_row);
    layout->addLayout(slider_row);
    return dpi_group_;
}

QWidget* PerformancePage::BuildReportRateArea() {
    report_group_ = new QGroupBox(this);
    report_choices_ = new QButtonGroup(this);
    report_choices_->setExclusive(true);
    report_row_ = new QWidget(report_group_);
    auto* row = new QHBoxLayout(report_row_);
    row->setContentsMargins(0, 0, 0, 0);
    // Buttons in this row are replaced on every Refresh; with no margins or spacing they sit edge
    // to edge.
    row->setSpacing(0);
    report_reset_ = new QToolButton(report_group_);
    connect(report_reset_, &QToolButton::clicked, this, [this] {
        controller_.Actions().ResetReportRate();
        // Refresh reads the reset rate back, so the checked button follows it.
        Refresh();
    });
    // Button ids are the rates' codes set in ShowReportRates, not their Hz values.
    connect(report_choices_, &QButtonGroup::idClicked, this, [this](int code) {
        if (!filling_) {
            controller_.Actions().SetReportRate(code);
        }
    });
    auto* layout = new QHBoxLayout(report_group_);
    layout->addWidget(report_row_, 1);
    layout->addWidget(report_reset_);
    return report_group_;
}

QWidget* PerformancePage::BuildSensorArea() {
    auto* column = new QWidget(this);
    sensor_group_ = new QGroupBox(column);
    auto* sensor_layout = new QVBoxLayout(sensor_group_);
    for (std::size_t option = 0; option < sensor_boxes_.size(); ++option) {
        sensor_boxes_[option] = new QCheckBox(sensor_group_);
        sensor_layout->addWidget(sensor_boxes_[option]);
        // A toggle of any box gathers all the boxes into one SensorOptions and sends the combined
        // flag. The filling_ check matters because Refresh's setChecked emits toggled.
        connect(sensor_boxes_[option], &QCheckBox::toggled, this, [this] {
            if (filling_) {
                return;
            }
            perf::SensorOptions options{};
            for (std::size_t i = 0; i < options.size(); ++i) {
                options[i] = sensor_boxes_[i]->isChecked();
            }
            controller_.Actions().SetSensorFlags(perf::SensorFlagOf(options));
        });
    }
    sensor_layout->addStretch(1);
    lift_off_group_ = new QGroupBox(column);
    lift_low_ = new QRadioButton(QStringLiteral("1.0mm"), lift_off_group_);
    lift_high_ = new QRadioButton(QStringLiteral("2.0mm"), lift_off_group_);
    auto* lift_layout = new QVBoxLayout(lift_off_group_);
    lift_layout->addWidget(lift_low_);
    lift_layout->addWidget(lift_high_);
    lift_layout->addStretch(1);
    for (QRadioButton* radio : {lift_low_, lift_high_}) {
        // toggled fires for both radios, one going off and one on; only the one turned on sends:
        // high as 2, low as 1, matching the check in Refresh.
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
            if (on && !filling_) {
                controller_.Actions().SetLiftOff(radio == lift_high_ ? 2 : 1);
            }
        });
    }
    // Sensor above lift-off, each half the column; one alone takes all of it.
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sensor_group_, 1);
    layout->addWidget(lift_off_group_, 1);
    return column;
}

QWidget* PerformancePage::BuildPowerArea() {
    power_group_ = new QGroupBox(this);
    sleep_caption_ = new QLabel(power_group_);
    sleep_ = new QComboBox(power_group_);
    sleep_caption_->setBuddy(sleep_);
    connect(sleep_, &QComboBox::activated, this, [this](int index) {
        if (!filling_ && index >= 0) {
            // The item data holds sleep units, which Retranslate stores with each choice; they are
            // not the minutes shown.
            controller_.Actions().SetSleepTime(sleep_->itemData(index).toInt());
        }
    });
    wake_on_move_ = new QCheckBox(power_group_);
    lights_off_ = new QCheckBox(power_group_);
    connect(wake_on_move_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            controller_.Actions().SetWakeOnMove(on);
        }
    });
    connect(lights_off_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) {
            controller_.Actions().SetLightsOffOnMove(on);
        }
    });
    debounce_caption_ = new QLabel(power_group_);
    debounce_ = new QLineEdit(power_group_);
    // There is no validator; OnDebounceTyped bounds whatever is typed.
    debounce_->setMaxLength(4);
    debounce_->setFixedWidth(debounce_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 20);
    debounce_caption_->setBuddy(debounce_);
    debounce_unit_ = new QLabel(power_group_);
    // textEdited fires only on typing, not on setText, so Refresh's setText stores nothing.
    connect(debounce_, &QLineEdit::textEdited, this, &PerformancePage::OnDebounceTyped);
    connect(debounce_, &QLineEdit::editingFinished, this, &PerformancePage::OnDebounceCommitted);

    auto* grid = new QGridLayout(power_group_);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(sleep_caption_, 0, 0);
    grid->addWidget(sleep_, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(wake_on_move_, 1, 0, 1, 3);
    grid->addWidget(lights_off_, 2, 0, 1, 3);
    grid->addWidget(debounce_caption_, 3, 0);
    grid->addWidget(debounce_, 3, 1);
    grid->addWidget(debounce_unit_, 3, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return power_group_;
}

// --- showing ---

void PerformancePage::Refresh() {
    const auto identity = controller_.MouseIdentity();
    // Kept for the slider mapping and the DPI normalisation, which both depend on the sensor.
    sensor_code_ = identity.sensor_code;
    view_ = perf::ReadPerformanceView(
        controller_.Database(), controller_.CurrentProfile(),
        {identity.sensor_code, identity.report_rate_capability, controller_.Description().options});
    // setChecked emits toggled, which the handlers ignore while filling_ is set; the stage-count
    // combo and the slider are guarded by signal blockers in ShowStages instead.
    filling_ = true;
    ShowReportRates();
    ShowStages();
    for (std::size_t option = 0; option < sensor_boxes_.size(); ++option) {
        sensor_boxes_[option]->setChecked(view_.sensor_options[option]);
    }
    (view_.lift_off == 2 ? lift_high_ : lift_low_)->setChecked(true);
    lift_off_group_->setVisible(view_.show_lift_off);
    sensor_group_->setVisible(view_.show_sensor);
    // findData gives −1 when the stored units are not among the choices, which leaves the combo
    // with no selection.
    sleep_->setCurrentIndex(sleep_->findData(view_.sleep_units));
    wake_on_move_->setChecked(view_.wake_on_move);
    lights_off_->setChecked(view_.lights_off_on_move);
    // A field with focus is left alone, so a Refresh during typing does not overwrite the input;
    // ShowStages does the same for the stage fields.
    if (!debounce_->hasFocus()) {
        debounce_->setText(QString::number(view_.debounce));
    }
    filling_ = false;
}

void PerformancePage::ShowReportRates() {
    for (QPushButton* button : report_buttons_) {
        // Each button leaves the group before it is deleted, and the list is then rebuilt from
        // view_.report_rates.
        report_choices_->removeButton(button);
        delete button;
    }
    report_buttons_.clear();
    auto* row = static_cast<QHBoxLayout*>(report_row_->layout());
    for (const perf::ReportRateChoice& choice : view_.report_rates) {
        auto* button = new QPushButton(QStringLiteral("%1Hz").arg(choice.hz), report_row_);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("ReportRate"));
        // The rate's colour as a mark under its text.
        const QColor mark = StoredColour(choice.colour);
        button->setStyleSheet(
            QStringLiteral("#ReportRate { border-bottom: 3px solid %1; }").arg(mark.name()));
        button->setChecked(view_.report_rate_hz == choice.hz);  // none when the stored code is not offered
        report_choices_->addButton(button, choice.code);
        row->addWidget(button);
        report_buttons_.push_back(button);
    }
    if (!report_buttons_.empty()) {
        // Puts the reset button right after the last rate button in keyboard order.
        setTabOrder(report_buttons_.back(), report_reset_);
    }
}

void PerformancePage::ShowStages() {
    {
        const QSignalBlocker block(stage_count_);
        stage_count_->setCurrentIndex(stage_count_->findData(view_.stage_count));
    }
    for (int stage = 0; stage < kMaxStages; ++stage) {
        StageEntry& entry = stages_[static_cast<std::size_t>(stage)];
        // Rows from the count onward are hidden: with a count of 3, rows 0 to 2 stay visible.
        entry.row->setVisible(stage < view_.stage_count);
        if (!entry.value->hasFocus()) {
            entry.value->setText(QString::number(view_.stages[static_cast<std::size_t>(stage)].value));
        }
        ShowColour(stage);
    }
    // active_stage is used as an index without a check, so it must lie in 0..5.
    stages_[static_cast<std::size_t>(view_.active_stage)].choice->setChecked(true);
    const perf::DpiSlider slider = perf::SliderOf(sensor_code_);
    {
        const QSignalBlocker block(slider_);
        slider_->setRange(0, slider.positions);
        // The page step is a twentieth of the range and at least 1: 100 positions give 5, while 10
        // positions give 0, raised to 1.
        slider_->setPageStep(std::max(1, slider.positions / 20));
    }
    slider_min_->setText(
        QString::fromUtf8(slider.min_caption.data(), static_cast<qsizetype>(slider.min_caption.size())));
    slider_max_->setText(
        QString::fromUtf8(slider.max_caption.data(), static_cast<qsizetype>(slider.max_caption.size())));
    ShowSlider();
}

void PerformancePage::ShowSlider() {
    const int value = view_.stages[static_cast<std::size_t>(view_.active_stage)].value;
    {
        const QSignalBlocker block(slider_);
        // The blocker stops this from running OnSliderMoved and sending the value back to the
        // mouse.
        slider_->setValue(perf::SliderPosition(sensor_code_, value));
    }
    slider_value_->setText(QStringLiteral("%1 DPI").arg(value));
    slider_->setAccessibleDescription(slider_value_->text());
}

void PerformancePage::ShowColour(int stage) {
    StageEntry& entry = stages_[static_cast<std::size_t>(stage)];
    entry.colour->setIcon(SwatchIcon(StoredColour(view_.stages[static_cast<std::size_t>(stage)].colour),
                                     palette().color(QPalette::Mid)));
}

void PerformancePage::Retranslate() {
    dpi_group_->setTitle(texts_.Text(kDpiAreaText));
    for (int stage = 0; stage < kMaxStages; ++stage) {
        StageEntry& entry = stages_[static_cast<std::size_t>(stage)];
        entry.choice->setAccessibleName(StageName(texts_, stage));
        entry.value->setAccessibleName(StageName(texts_, stage) + QStringLiteral(" DPI"));
        entry.colour->setToolTip(StageName(texts_, stage) + QLatin1Char(' ') + texts_.Text(kStageColourText));
        entry.colour->setAccessibleName(entry.colour->toolTip());
    }
    stage_count_caption_->setText(texts_.Text(kStageCountText));
    stage_count_->setAccessibleName(texts_.Text(kStageCountText));
    dpi_reset_->setText(texts_.Text(kDpiResetText));
    dpi_reset_->setAccessibleName(texts_.Text(kDpiResetText));
    slider_->setAccessibleName(texts_.Text(kSliderText));
    dpi_send_->setText(texts_.Text(kSendText));
    report_group_->setTitle(texts_.Text(kReportRateText));
    report_reset_->setText(texts_.Text(kReportRateResetText));
    report_reset_->setToolTip(texts_.Text(kReportRateResetText));
    report_reset_->setAccessibleName(texts_.Text(kReportRateResetText));
    sensor_group_->setTitle(texts_.Text(kSensorText));
    for (std::size_t option = 0; option < sensor_boxes_.size(); ++option) {
        sensor_boxes_[option]->setText(texts_.Text(perf::kSensorOptionTexts[option]));
    }
    lift_off_group_->setTitle(texts_.Text(kLiftOffText));
    for (QRadioButton* radio : {lift_low_, lift_high_}) {
        radio->setAccessibleName(texts_.Text(kLiftOffText) + QLatin1Char(' ') + radio->text());
    }
    power_group_->setTitle(texts_.Text(kPowerText));
    sleep_caption_->setText(texts_.Text(kSleepText));
    sleep_->setAccessibleName(texts_.Text(kSleepText));
    {
        const QSignalBlocker block(sleep_);
        // Signals are blocked so clear() and addItem do not emit. The index is restored by
        // position because the items are rebuilt in SleepChoices order; before any selection it is
        // −1.
        const int current = sleep_->currentIndex();
        sleep_->clear();
        for (const perf::SleepChoice& choice : perf::SleepChoices()) {
            sleep_->addItem(
                QStringLiteral("%1 %2").arg(choice.minutes).arg(texts_.Text(perf::kSleepMinutesText)),
                choice.units);
        }
        sleep_->setCurrentIndex(current);
    }
    wake_on_move_->setText(texts_.Text(kWakeOnMoveText));
    lights_off_->setText(texts_.Text(kLightsOffText));
    debounce_caption_->setText(texts_.Text(kDebounceText));
    debounce_->setAccessibleName(texts_.Text(kDebounceText));
    debounce_unit_->setText(texts_.Text(kMillisecondsText));
}

// --- the user's changes: stored first, then queued by the page actions ---

void PerformancePage::OnStageChosen(int stage) {
    // Ignores clicks during a fill and stages beyond the current count.
    if (filling_ || stage < 0 || stage >= view_.stage_count) {
        return;
    }
    // view_ is updated first because ShowSlider reads the active stage from it.
    view_.active_stage = stage;
    controller_.Actions().SetDpiActiveStage(stage);
    ShowSlider();
}

void PerformancePage::OnStageTyped(int stage) {
    StageEntry& entry = stages_[static_cast<std::size_t>(stage)];
    const perf::Normalised<int> typed =
        perf::NormaliseTypedDpi(sensor_code_, entry.value->text().toStdString());
    auto& shown = view_.stages[static_cast<std::size_t>(stage)];
    // An empty result puts the stored value back; otherwise the field shows the normalised value.
    if (!typed) {
        entry.value->setText(QString::number(shown.value));  // nothing typed: the stored value again
        return;
    }
    entry.value->setText(QString::number(*typed.value));
    // Only an unchanged value on the active stage is skipped; committing another stage's field,
    // even unchanged, sends its value and makes that stage active.
    if (*typed.value == shown.value && stage == view_.active_stage) {
        return;  // leaving the field unchanged sends nothing
    }
    shown.value = *typed.value;
    controller_.Actions().SetDpiStageValue(stage, *typed.value);
    if (stage != view_.active_stage) {
        // setChecked does not emit idClicked, so OnStageChosen is called directly.
        entry.choice->setChecked(true);
        OnStageChosen(stage);
    }
    ShowSlider();
}

void PerformancePage::OnStageColour(int stage) {
    auto& shown = view_.stages[static_cast<std::size_t>(stage)];
    // Without a chooser the result is 0, which counts as cancelled.
    const int chosen = choose_colour_ ? choose_colour_(shown.colour, window()) : 0;
    if (chosen == 0) {
        return;  // cancelled; black cannot be chosen
    }
    shown.colour = chosen;
    ShowColour(stage);
    controller_.Actions().SetDpiStageColour(stage, chosen);
    ShowSlider();
}

void PerformancePage::OnSliderMoved(int position) {
    if (filling_) {
        return;
    }
    // The position is mapped to DPI through the sensor's slider scale.
    const int value = perf::SliderValue(sensor_code_, position);
    const int stage = view_.active_stage;
    view_.stages[static_cast<std::size_t>(stage)].value = value;
    stages_[static_cast<std::size_t>(stage)].value->setText(QString::number(value));
    slider_value_->setText(QStringLiteral("%1 DPI").arg(value));
    // isSliderDown is true only while the handle is held, as in a mouse drag.
    if (slider_->isSliderDown()) {
        controller_.Actions().StoreDpiStageValue(stage, value);  // sent on release
    } else {
        controller_.Actions().SetDpiStageValue(stage, value);  // keys and wheel: a release at once
    }
}

void PerformancePage::OnSliderReleased() {
    const int stage = view_.active_stage;
    // Sends the value last stored for the active stage during the drag.
    controller_.Actions().SetDpiStageValue(stage, view_.stages[static_cast<std::size_t>(stage)].value);
}

void PerformancePage::OnStageCountChosen(int index) {
    const int count = stage_count_->itemData(index).toInt();
    if (filling_ || count < 1) {
        return;
    }
    controller_.Actions().SetDpiStageCount(count);
    // Reading the view again brings row visibility and the active stage in line with the new
    // count.
    Refresh();
}

void PerformancePage::OnDebounceTyped(const QString& text) {
    bool number = false;
    const int typed = text.toInt(&number);
    // Text that is not a number, such as an empty field, is bounded from 0; the field is rewritten
    // only when a number falls out of bounds.
    const int bounded = perf::BoundDebounce(number ? typed : 0);
    if (number && bounded != typed) {
        debounce_->setText(QString::number(bounded));
        // QLineEdit::setText clears the modified flag, so it is set again here for
        // OnDebounceCommitted.
        debounce_->setModified(true);  // still to be sent when committed
    }
    view_.debounce = bounded;
    // Only stored here; the value is sent when the field is committed.
    controller_.Actions().StoreDebounce(bounded);
}

void PerformancePage::OnDebounceCommitted() {
    if (!debounce_->isModified()) {
        return;  // left without a change: nothing to send
    }
    debounce_->setModified(false);
    bool number = false;
    const int typed = debounce_->text().toInt(&number);
    const int bounded = perf::BoundDebounce(number ? typed : 0);
    // The field always ends up showing the bounded number; for example an empty field shows
    // BoundDebounce(0).
    debounce_->setText(QString::number(bounded));
    view_.debounce = bounded;
    controller_.Actions().SetDebounce(bounded);
}

// --- access for tests ---

QLineEdit& PerformancePage::StageField(int stage) {
    return *stages_[static_cast<std::size_t>(stage)].value;
}

QToolButton& PerformancePage::StageColourButton(int stage) {
    return *stages_[static_cast<std::size_t>(stage)].colour;
}

QRadioButton& PerformancePage::StageChoice(int stage) {
    return *stages_[static_cast<std::size_t>(stage)].choice;
}

// Matches the button's "%1Hz" text, and returns nullptr when that rate is not offered.
QPushButton* PerformancePage::ReportRateButton(int hz) {
    for (QPushButton* button : report_buttons_) {
        if (button->text() == QStringLiteral("%1Hz").arg(hz)) {
            return button;
        }
    }
    return nullptr;
}

std::vector<int> PerformancePage::OfferedReportRates() const {
    std::vector<int> offered;
    for (const perf::ReportRateChoice& choice : view_.report_rates) {
        offered.push_back(choice.hz);
    }
    return offered;
}

}  // namespace mousedeck::ui
