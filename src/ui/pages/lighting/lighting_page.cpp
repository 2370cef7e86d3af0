/*
 * Builds and drives the lighting tab: an effect list with a reset, brightness and speed sliders,
 * and a colour area made of preset swatches, a hue and saturation field, red, green and blue edits
 * beside a large swatch, and a row of colour slots. Refresh reads a lighting view for the current
 * profile from the database and refills the effect list. ShowEffect then shows only the controls
 * the chosen effect's row allows and loads that row's levels and colours. User changes go to the
 * controller's page actions. While Refresh and ShowEffect set widgets from the stored values they
 * raise filling_, so the effect list and slider handlers store nothing back.
 */
#include "ui/pages/lighting/lighting_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "app/application_controller.h"
#include "pages/lighting/colour_words.h"
#include "pages/lighting/light_effects.h"
#include "protocol/lighting_frames.h"
#include "protocol/value_codecs.h"
#include "ui/shell/look.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/colour_edits.h"
#include "ui/widgets/colour_picker.h"

namespace mousedeck::ui {
namespace {

namespace lighting = pages::lighting;

constexpr int kTabText = 265;
constexpr int kEffectText = 266;
constexpr int kLevelsText = 267;
constexpr int kBrightnessCaptionText = 268;
constexpr int kSpeedCaptionText = 269;
constexpr int kPresetsText = 270;
constexpr int kFieldCaptionText = 271;
constexpr int kSlotsText = 272;
constexpr int kResetText = 276;
constexpr int kBrightnessValueText = 278;
constexpr int kSpeedValueText = 279;
constexpr std::array<int, 3> kComponentTexts = {841, 842, 843};  // red, green, blue
constexpr int kFieldText = 844;
constexpr int kSwatchText = 845;

constexpr int kSwatchSide = 20;
constexpr int kBigSwatchSide = 40;
// The swatch before the first colour is shown.
constexpr int kFirstSwatchColour = 0xD027FB;
// While the speed slider is dragged its label reads with a full-width colon.
const QString kDraggingColon = QStringLiteral("\uFF1A");

// Packs the QColor's red, green and blue into the protocol's colour integer; alpha is dropped.
int FromQColor(const QColor& colour) {
    return protocol::ColourFromRgb({static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                    static_cast<uint8_t>(colour.blue())});
}

QString HexText(int colour) {
    return QString::fromStdString(lighting::HexColourText(colour));
}

// A filled square; `ring` marks the checked preset or slot.
QPixmap SwatchPixmap(const QColor& colour, int side, qreal ratio, bool ring) {
    // The pixmap is side times ratio device pixels, with its ratio set so it still paints at side
    // logical pixels: side 20 at ratio 2 gives 40 by 40 pixels.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring ? look::kText : look::kSecondary, ring ? 2 : 1));
    painter.setBrush(colour);
    // The inset is half the pen width (0.5 for the 1 px pen, 1 for the 2 px ring), which keeps the
    // whole stroke inside the pixmap.
    const qreal inset = ring ? 1.0 : 0.5;
    painter.drawRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), 3, 3);
    return pixmap;
}

// Two pixmaps per icon, plain for Off and ringed for On, so a checkable swatch shows its ring
// whenever it is checked without being repainted.
void PaintSwatchButton(QAbstractButton& button, int colour, qreal ratio) {
    QIcon icon;
    icon.addPixmap(SwatchPixmap(StoredColour(colour), kSwatchSide, ratio, false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(SwatchPixmap(StoredColour(colour), kSwatchSide, ratio, true), QIcon::Normal, QIcon::On);
    button.setIcon(icon);
    button.setToolTip(HexText(colour));
    button.setAccessibleDescription(HexText(colour));
}

QToolButton* NewSwatchButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIconSize(QSize(kSwatchSide, kSwatchSide));
    button->setCheckable(true);
    // StrongFocus makes every swatch reachable by Tab as well as by click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// One tick and one page step per level from 0 to kMaxLightLevel. Tracking keeps valueChanged
// firing during a drag, which the handlers use to update the label while storing waits for the
// release.
QSlider* NewLevelSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, protocol::kMaxLightLevel);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setTracking(true);
    return slider;
}

}  // namespace

// The levels column and the colour group share the row in a 2 to 3 stretch. The initial swatch,
// edit texts and slots are set before Retranslate so every widget shows something before the first
// Refresh.
LightingPage::LightingPage(const UiTexts& texts, app::ApplicationController& controller, QWidget* parent)
    : DevicePage(parent), texts_(texts), controller_(controller) {
    auto* columns = new QHBoxLayout();
    columns->setSpacing(16);
    auto* first = new QVBoxLayout();
    first->addWidget(BuildLevelGroup());
    first->addStretch(1);
    columns->addLayout(first, 2);
    columns->addWidget(BuildColourGroup(), 3, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(16);
    layout->addWidget(BuildEffectArea());
    layout->addLayout(columns);
    layout->addStretch(1);
    ShowInSwatch(kFirstSwatchColour);
    for (QLineEdit* edit : edits_) {
        edit->setText(QStringLiteral("255"));
    }
    // With an empty list, each slot is painted with the preset of the same index, and slot 0 is
    // checked.
    ShowSlots({});
    Retranslate();
}

int LightingPage::TabText() const {
    return kTabText;
}

// Button ids are the construction indices, so index k is the k-th preset or slot.
QAbstractButton& LightingPage::Preset(int index) {
    return *presets_->button(index);
}

QAbstractButton& LightingPage::Slot(int index) {
    return *slots_->button(index);
}

// --- building ---

QWidget* LightingPage::BuildEffectArea() {
    auto* area = new QWidget(this);
    effect_caption_ = new QLabel(area);
    effects_ = new QComboBox(area);
    effects_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    effect_caption_->setBuddy(effects_);
    connect(effects_, &QComboBox::activated, this, &LightingPage::OnEffectChosen);
    reset_ = new QToolButton(area);
    reset_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(reset_, &QToolButton::clicked, this, &LightingPage::OnReset);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(effect_caption_);
    row->addWidget(effects_);
    row->addStretch(1);
    row->addWidget(reset_);
    return area;
}

QGroupBox* LightingPage::BuildLevelGroup() {
    level_group_ = new QGroupBox(this);
    // The lambda takes references to the member pointers so one body fills both the brightness and
    // the speed members. The value label's minimum width is measured from a sample text, which
    // keeps the slider from resizing when the value text changes.
    auto make_row = [this](QWidget*& row, QLabel*& caption, QSlider*& slider, QLabel*& value) {
        row = new QWidget(level_group_);
        caption = new QLabel(row);
        slider = NewLevelSlider(row);
        value = new QLabel(row);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM: 100%")));
        caption->setBuddy(slider);
        auto* layout = new QGridLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(12);
        layout->addWidget(caption, 0, 0, 1, 2);
        layout->addWidget(slider, 1, 0);
        layout->addWidget(value, 1, 1);
        layout->setColumnStretch(0, 1);
    };
    make_row(brightness_row_, brightness_caption_, brightness_, brightness_value_);
    make_row(speed_row_, speed_caption_, speed_, speed_value_);
    brightness_->setValue(protocol::kMaxLightLevel);
    speed_->setValue(2);
    // valueChanged updates the label, and for moves that are not drags it also stores.
    // sliderReleased stores once at the end of a drag, so a drag sends one value rather than one
    // per step.
    connect(brightness_, &QSlider::valueChanged, this, &LightingPage::OnBrightnessMoved);
    connect(brightness_, &QSlider::sliderReleased, this, &LightingPage::StoreBrightness);
    connect(speed_, &QSlider::valueChanged, this, &LightingPage::OnSpeedMoved);
    connect(speed_, &QSlider::sliderReleased, this, &LightingPage::StoreSpeed);
    auto* layout = new QVBoxLayout(level_group_);
    layout->setSpacing(16);
    layout->addWidget(brightness_row_);
    layout->addWidget(speed_row_);
    return level_group_;
}

QGroupBox* LightingPage::BuildColourGroup() {
    colour_group_ = new QGroupBox(this);
    const qreal ratio = devicePixelRatioF();

    presets_caption_ = new QLabel(colour_group_);
    presets_caption_->setProperty("secondary", true);
    // Each preset's group id is its index into kPresets, which OnPresetClicked uses to look the
    // colour up again.
    presets_ = new QButtonGroup(this);
    presets_->setExclusive(true);
    auto* preset_row = new QHBoxLayout();
    preset_row->setSpacing(4);
    for (int k = 0; k < static_cast<int>(kPresets.size()); ++k) {
        QToolButton* button = NewSwatchButton(colour_group_);
        const int preset = kPresets.at(static_cast<std::size_t>(k));
        PaintSwatchButton(*button, preset, ratio);
        button->setAccessibleName(HexText(preset));
        presets_->addButton(button, k);
        preset_row->addWidget(button);
    }
    preset_row->addStretch(1);
    connect(presets_, &QButtonGroup::idClicked, this, &LightingPage::OnPresetClicked);

    field_caption_ = new QLabel(colour_group_);
    field_caption_->setProperty("secondary", true);
    field_ = new HueSaturationField(colour_group_);
    field_->setMinimumHeight(120);
    connect(field_, &HueSaturationField::picked, this, &LightingPage::OnFieldPicked);

    // The row calls back with the index of the edited component (0 red, 1 green, 2 blue), matching
    // the order of edits_.
    const ColourEditsRow row =
        MakeColourEditsRow(colour_group_, kBigSwatchSide, QString(), [this](int k) { OnEditTyped(k); });
    swatch_ = row.swatch;
    edit_captions_ = row.captions;
    edits_ = row.edits;
    QHBoxLayout* components = row.layout;

    auto* layout = new QVBoxLayout(colour_group_);
    layout->setSpacing(10);
    layout->addWidget(presets_caption_);
    layout->addLayout(preset_row);
    layout->addWidget(field_caption_);
    layout->addWidget(field_, 1);
    layout->addLayout(components);
    layout->addWidget(BuildSlotRow());
    return colour_group_;
}

QWidget* LightingPage::BuildSlotRow() {
    slot_row_ = new QWidget(colour_group_);
    slot_caption_ = new QLabel(slot_row_);
    slot_caption_->setProperty("secondary", true);
    slots_ = new QButtonGroup(this);
    slots_->setExclusive(true);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(4);
    // Slot button ids run 0 to kSlots - 1 and are used as indices into slot_colours_ and the row's
    // colour values.
    for (int k = 0; k < kSlots; ++k) {
        QToolButton* button = NewSwatchButton(slot_row_);
        slots_->addButton(button, k);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // A slot click only checks it (the exclusive group does): the next colour
    // applied goes into it.
    auto* layout = new QVBoxLayout(slot_row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(slot_caption_);
    layout->addLayout(buttons);
    return slot_row_;
}

void LightingPage::Retranslate() {
    effect_caption_->setText(texts_.Text(kEffectText));
    effects_->setAccessibleName(texts_.Text(kEffectText));
    reset_->setText(texts_.Text(kResetText));
    reset_->setAccessibleName(texts_.Text(kResetText));
    level_group_->setTitle(texts_.Text(kLevelsText));
    brightness_caption_->setText(texts_.Text(kBrightnessCaptionText));
    brightness_->setAccessibleName(texts_.Text(kBrightnessCaptionText));
    speed_caption_->setText(texts_.Text(kSpeedCaptionText));
    speed_->setAccessibleName(texts_.Text(kSpeedCaptionText));
    // The value labels contain translated words, so they are rebuilt from the sliders' current
    // positions.
    ShowBrightness(brightness_->value());
    ShowSpeed(speed_->value(), false);
    colour_group_->setTitle(texts_.Text(kFieldCaptionText));
    presets_caption_->setText(texts_.Text(kPresetsText));
    field_caption_->setText(texts_.Text(kFieldText));
    field_->setAccessibleName(texts_.Text(kFieldText));
    field_->setToolTip(texts_.Text(kFieldText));
    swatch_->setAccessibleName(texts_.Text(kSwatchText));
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        edits_[k]->setAccessibleName(texts_.Text(kComponentTexts[k]));
        edits_[k]->setToolTip(texts_.Text(kComponentTexts[k]));
    }
    slot_caption_->setText(texts_.Text(kSlotsText));
    for (int k = 0; k < kSlots; ++k) {
        // Slot names are numbered from 1: the slots caption, a space, then k + 1.
        Slot(k).setAccessibleName(texts_.Text(kSlotsText) + QLatin1Char(' ') + QString::number(k + 1));
    }
    // The effect names are language texts too.
    for (int index = 0; index < effects_->count() && index < static_cast<int>(view_.effects.size());
         ++index) {
        effects_->setItemText(index, texts_.Text(view_.effects[static_cast<std::size_t>(index)].name_text));
    }
}

// --- showing ---

void LightingPage::Refresh() {
    // filling_ stays raised through the clear, the refill and ShowEffect, so the slider positions
    // ShowEffect sets are not stored back.
    view_ = lighting::ReadLightingView(controller_.Database(), controller_.CurrentProfile());
    filling_ = true;
    effects_->clear();
    for (const lighting::EffectEntry& entry : view_.effects) {
        effects_->addItem(texts_.Text(entry.name_text), entry.code);
    }
    // If the stored effect is not in the list, findData gives -1, and ShowEffect then hides every
    // control.
    effects_->setCurrentIndex(effects_->findData(view_.effect));
    ShowEffect();
    filling_ = false;
}

void LightingPage::ShowEffect() {
    // Only the controls the effect's row offers; an effect without a row
    // (or no effect at all) offers none.
    const bool has_row = view_.current.has_value() && effects_->currentIndex() >= 0;
    const lighting::EffectControls controls = has_row ? view_.current->controls : lighting::EffectControls{};
    level_group_->setVisible(controls.brightness || controls.speed);
    brightness_row_->setVisible(controls.brightness);
    speed_row_->setVisible(controls.speed);
    colour_group_->setVisible(controls.palette);
    // The slot row appears only when the effect takes exactly kSlots colours; effects with fewer
    // colours use the swatch alone.
    slot_row_->setVisible(controls.colours == kSlots);
    if (!has_row) {
        return;
    }
    const store::LightSetting& row = view_.current->row;
    // The previous flag is restored rather than cleared, because Refresh calls this with filling_
    // already raised and expects it to stay up.
    const bool was_filling = filling_;
    filling_ = true;
    brightness_->setValue(row.brightness);
    speed_->setValue(row.speed);
    filling_ = was_filling;
    // The labels are set directly because the slider handlers return early while filling_ is
    // raised.
    ShowBrightness(row.brightness);
    ShowSpeed(row.speed, false);
    ShowSlots(view_.current->colours);
    // The swatch, edits and field show the row's first colour; a row with no colours leaves them
    // as they were.
    if (!view_.current->colours.empty()) {
        const int colour = view_.current->colours.front();
        ShowInSwatch(colour);
        ShowInEdits(colour);
        field_->Select(StoredColour(colour));
    }
}

void LightingPage::ShowBrightness(int brightness) {
    brightness_value_->setText(texts_.Text(kBrightnessValueText) + QStringLiteral(": ") +
                               QString::number(lighting::BrightnessPercent(brightness)) + QLatin1Char('%'));
    // The slider's accessible description repeats the visible text, so assistive tools read the
    // same percentage.
    brightness_->setAccessibleDescription(brightness_value_->text());
}

void LightingPage::ShowSpeed(int speed, bool dragging) {
    // The colon is the full-width one only while dragging; every other call passes false.
    speed_value_->setText(texts_.Text(kSpeedValueText) + (dragging ? kDraggingColon : QStringLiteral(": ")) +
                          QString::number(speed));
    speed_->setAccessibleDescription(speed_value_->text());
}

void LightingPage::ShowSlots(const std::vector<int>& colours) {
    const qreal ratio = devicePixelRatioF();
    for (int k = 0; k < kSlots; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // Slot k takes colours[k] when the row has one, otherwise preset k. With three colours,
        // slots 0 to 2 show the row and slot 3 onward show presets 3 onward.
        slot_colours_[index] = index < colours.size() ? colours[index] : kPresets.at(index);
        PaintSwatchButton(Slot(k), slot_colours_[index], ratio);
    }
    // Checking slot 0 after each repaint means the next applied colour goes into the first slot.
    Slot(0).setChecked(true);
}

void LightingPage::ShowInEdits(int colour) {
    const protocol::Rgb rgb = protocol::ColourToRgb(colour);
    const std::array<int, 3> values = {rgb.red, rgb.green, rgb.blue};
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        edits_[k]->setText(QString::number(values[k]));
    }
}

void LightingPage::ShowInSwatch(int colour) {
    swatch_colour_ = StoredColour(colour);
    swatch_->setPixmap(SwatchPixmap(swatch_colour_, kBigSwatchSide, devicePixelRatioF(), false));
    swatch_->setAccessibleDescription(HexText(colour));
    swatch_->setToolTip(HexText(colour));
}

void LightingPage::UncheckPresets() {
    // An exclusive group keeps one button checked, so exclusivity is lifted while all presets are
    // unchecked and then restored.
    presets_->setExclusive(false);
    for (QAbstractButton* button : presets_->buttons()) {
        button->setChecked(false);
    }
    presets_->setExclusive(true);
}

// --- changing ---

void LightingPage::OnEffectChosen(int index) {
    // Programmatic fills and a cleared selection (-1) are ignored.
    if (filling_ || index < 0) {
        return;
    }
    const int effect = effects_->itemData(index).toInt();
    // A row gone since the fill: nothing is made active or sent.
    if (controller_.Database().GetLightRow(controller_.CurrentProfile(), effect)) {
        controller_.Actions().SetLightingEffect(effect);
    }
    // Refresh runs whether or not the effect was set, so the list and controls always match the
    // database again.
    Refresh();
}

void LightingPage::OnBrightnessMoved(int position) {
    if (filling_) {
        return;
    }
    ShowBrightness(position);
    // isSliderDown is true only during a mouse drag; then only the label moves and StoreBrightness
    // waits for sliderReleased.
    if (!brightness_->isSliderDown()) {
        StoreBrightness();  // a key or a click on the groove: no drag to wait for
    }
}

void LightingPage::OnSpeedMoved(int position) {
    if (filling_) {
        return;
    }
    // The dragging colon shows only while the thumb is held; keyboard and groove changes store at
    // once.
    ShowSpeed(position, speed_->isSliderDown());
    if (!speed_->isSliderDown()) {
        StoreSpeed();
    }
}

void LightingPage::StoreBrightness() {
    // When the action refuses the value the label is not rewritten, so it keeps the position text
    // OnBrightnessMoved gave it.
    if (filling_ || !controller_.Actions().SetLightingBrightness(brightness_->value())) {
        return;
    }
    ShowBrightness(brightness_->value());
}

void LightingPage::StoreSpeed() {
    if (filling_ || !controller_.Actions().SetLightingSpeed(speed_->value())) {
        return;
    }
    ShowSpeed(speed_->value(), false);
}

void LightingPage::OnPresetClicked(int index) {
    const int colour = kPresets.at(static_cast<std::size_t>(index));
    // The clicked preset stays checked through the exclusive group; the edits and field follow it
    // before the colour is applied.
    ShowInEdits(colour);
    field_->Select(StoredColour(colour));
    ApplyColour(colour);
}

void LightingPage::OnFieldPicked(const QColor& colour) {
    // A free pick matches no preset, so every preset is unchecked.
    UncheckPresets();
    const int picked = FromQColor(colour);
    ShowInEdits(picked);
    ApplyColour(picked);
}

void LightingPage::OnEditTyped(int component) {
    QLineEdit* edit = edits_.at(static_cast<std::size_t>(component));
    const lighting::ColourComponent read = lighting::ReadColourComponent(edit->text().toStdString());
    // When the reader reports that the typed text needs rewriting, the edit is set to the value
    // the reader returned. The colour is then rebuilt from all three edits, not only the one typed
    // in.
    if (read.rewrite) {
        edit->setText(QString::number(read.value));
    }
    std::array<uint8_t, 3> bytes{};
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        bytes[k] = static_cast<uint8_t>(lighting::ReadColourComponent(edits_[k]->text().toStdString()).value);
    }
    const int colour = protocol::ColourFromRgb({bytes[0], bytes[1], bytes[2]});
    field_->Select(StoredColour(colour));
    ApplyColour(colour);
}

void LightingPage::ApplyColour(int colour) {
    ShowInSwatch(colour);
    // The swatch always follows the colour, even when there is no effect row to store it in.
    if (!view_.current || effects_->currentIndex() < 0) {
        return;  // no effect row: nothing stored, nothing sent
    }
    // An effect that does not use every slot takes a single colour, stored at index 0.
    if (view_.current->controls.colours != kSlots) {
        controller_.Actions().SetLightingColour(0, colour);
        return;
    }
    // The colour goes into the checked slot; the effect then takes all seven
    // slots, so a slot the row no longer matches is stored as well.
    const int checked = std::max(0, slots_->checkedId());
    slot_colours_.at(static_cast<std::size_t>(checked)) = colour;
    PaintSwatchButton(Slot(checked), colour, devicePixelRatioF());
    for (int k = 0; k < kSlots; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // For example, with slot 2 checked and the other slots matching the row, only slot 2 is
        // sent. Each stored slot is written into the cached row, so the next call sends only what
        // changed.
        if (k == checked || slot_colours_[index] != view_.current->row.color_values[index]) {
            // The first refused slot ends the loop, and later slots are neither sent nor cached.
            if (!controller_.Actions().SetLightingColour(k, slot_colours_[index])) {
                return;  // the row is gone
            }
            view_.current->row.color_values[index] = slot_colours_[index];
        }
    }
}

void LightingPage::OnReset() {
    // The page actions ask the reset question (276, 275) in the window's
    // message box before they queue the restore.
    controller_.Actions().ResetLighting();
}

}  // namespace mousedeck::ui
