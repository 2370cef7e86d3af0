/*
 * A modal colour dialog built around one held colour. The hue and saturation field, the three
 * component edits and the preset buttons each feed changes into Hold, which masks the value and
 * refreshes the swatch and the preset check. Each caller then refreshes only the other views, so
 * the field or edit that made the change is not rewritten by its own input. The field works in HSV
 * at full value and emits picked only for mouse and key input, never for Select.
 */
#include "ui/widgets/colour_picker.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "pages/lighting/colour_words.h"
#include "protocol/value_codecs.h"
#include "ui/shell/look.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/colour_edits.h"

namespace mousedeck::ui {
namespace {

constexpr int kCloseText = 5;
constexpr int kOkText = 22;
constexpr int kPresetsText = 270;
constexpr int kTitleText = 271;
constexpr int kBlackRefusedText = 840;
constexpr std::array<int, 3> kComponentTexts = {841, 842, 843};  // red, green, blue
constexpr int kFieldText = 844;
constexpr int kSwatchText = 845;

constexpr int kMaxHue = 359;
constexpr int kMaxSaturation = 255;
constexpr int kHueKeyStep = 3;
constexpr int kSaturationKeyStep = 8;
constexpr int kSwatchSide = 20;
constexpr int kMarkerRadius = 5;

int FromQColor(const QColor& colour) {
    // Each QColor component lies in 0..255, so the casts to uint8_t lose nothing.
    return protocol::ColourFromRgb({static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                    static_cast<uint8_t>(colour.blue())});
}

QString HexText(int colour) {
    return QString::fromStdString(pages::lighting::HexColourText(colour));
}

// A filled square; `ring` marks the checked preset.
QPixmap SwatchPixmap(const QColor& colour, int side, qreal ratio, bool ring) {
    // The pixmap holds side times ratio device pixels but is drawn in logical units, so swatches
    // stay sharp on high-DPI screens.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring ? look::kText : look::kSecondary, ring ? 2 : 1));
    painter.setBrush(colour);
    // Insetting by half the pen width keeps the whole stroke inside the pixmap: pen 2 gives inset
    // 1, pen 1 gives 0.5.
    const qreal inset = ring ? 1.0 : 0.5;
    painter.drawRoundedRect(QRectF(inset, inset, side - 2 * inset, side - 2 * inset), 3, 3);
    return pixmap;
}

}  // namespace

HueSaturationField::HueSaturationField(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void HueSaturationField::Select(const QColor& colour) {
    const QColor hsv = colour.toHsv();
    // Qt reports hue -1 for achromatic colours, so a grey keeps the previous hue, while its
    // saturation of 0 moves the pick to the bottom edge.
    if (hsv.hsvHue() >= 0) {
        hue_ = hsv.hsvHue();
    }
    saturation_ = hsv.hsvSaturation();
    update();
}

void HueSaturationField::paintEvent(QPaintEvent* /*event*/) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // The gradient is rebuilt only when the size in device pixels changes; an empty size keeps the
    // old image.
    if (gradient_.size() != pixels && !pixels.isEmpty()) {
        gradient_ = QImage(pixels, QImage::Format_RGB32);
        // The max with 1 avoids a division by zero when the widget is one pixel wide or tall.
        const int last_x = std::max(1, pixels.width() - 1);
        const int last_y = std::max(1, pixels.height() - 1);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(gradient_.scanLine(y));
            // With 101 rows last_y is 100: row 0 gives saturation 255, row 50 gives 255 - 127 =
            // 128, and row 100 gives 0.
            const int saturation = kMaxSaturation - y * kMaxSaturation / last_y;
            for (int x = 0; x < pixels.width(); ++x) {
                line[x] = QColor::fromHsv(x * kMaxHue / last_x, saturation, 255).rgb();
            }
        }
        gradient_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), gradient_);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inverse of the gradient mapping, in logical coordinates: hue 359 lands on the right edge
    // and saturation 255 on the top edge.
    const QPointF pick((width() - 1) * hue_ / qreal(kMaxHue),
                       (height() - 1) * (kMaxSaturation - saturation_) / qreal(kMaxSaturation));
    painter.setBrush(Qt::NoBrush);
    // A thick black ring under a thin white one keeps the marker visible on both light and dark
    // parts of the gradient.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(pick, kMarkerRadius, kMarkerRadius);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(pick, kMarkerRadius, kMarkerRadius);
    if (hasFocus()) {
        painter.setPen(QPen(look::kAccent, 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void HueSaturationField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PickAt(event->position());
    }
}

void HueSaturationField::mouseMoveEvent(QMouseEvent* event) {
    // buttons() reports what is held during the move, whereas button() is NoButton on moves, so
    // dragging with the left button keeps picking.
    if (event->buttons() & Qt::LeftButton) {
        PickAt(event->position());
    }
}

void HueSaturationField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            // Keys step without wrapping: at hue 0, Left stays at 0 because PickHueSaturation
            // clamps.
            PickHueSaturation(hue_ - kHueKeyStep, saturation_);
            break;
        case Qt::Key_Right:
            PickHueSaturation(hue_ + kHueKeyStep, saturation_);
            break;
        case Qt::Key_Up:
            PickHueSaturation(hue_, saturation_ + kSaturationKeyStep);
            break;
        case Qt::Key_Down:
            PickHueSaturation(hue_, saturation_ - kSaturationKeyStep);
            break;
        default:
            QWidget::keyPressEvent(event);  // Enter and Escape belong to the dialog
    }
}

void HueSaturationField::PickAt(QPointF point) {
    // Positions are normalised and clamped, so dragging beyond an edge keeps the edge value. With
    // width 281 the divisor is 280, and x = 140 gives 0.5 and hue lround(179.5) = 180.
    const qreal x = std::clamp(point.x() / std::max(1, width() - 1), 0.0, 1.0);
    const qreal y = std::clamp(point.y() / std::max(1, height() - 1), 0.0, 1.0);
    PickHueSaturation(static_cast<int>(std::lround(x * kMaxHue)),
                      kMaxSaturation - static_cast<int>(std::lround(y * kMaxSaturation)));
}

void HueSaturationField::PickHueSaturation(int hue, int saturation) {
    hue_ = std::clamp(hue, 0, kMaxHue);
    saturation_ = std::clamp(saturation, 0, kMaxSaturation);
    update();
    // The signal goes out after every pick, even when clamping left the values unchanged.
    emit picked(Picked());
}

ColourPicker::ColourPicker(const UiTexts& texts, int colour, QWidget* parent)
    : QDialog(parent), texts_(texts) {
    setObjectName(QStringLiteral("ColourPicker"));
    setModal(true);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    close_ = new QToolButton(this);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::StrongFocus);
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    field_ = new HueSaturationField(this);
    // The field's colour has full value, so picking in it never yields a dark colour; the field
    // already shows the pick, so only the edits are refreshed.
    connect(field_, &HueSaturationField::picked, this, [this](const QColor& picked) {
        Hold(FromQColor(picked));
        ShowInEdits();
    });

    const ColourEditsRow row = MakeColourEditsRow(this, 40, QStringLiteral(":"), [this](int k) { TakeEdit(k); });
    swatch_ = row.swatch;
    edit_captions_ = row.captions;
    edits_ = row.edits;
    QHBoxLayout* components = row.layout;

    presets_caption_ = new QLabel(this);
    presets_caption_->setProperty("secondary", true);
    presets_ = new QButtonGroup(this);
    presets_->setExclusive(true);
    auto* preset_row = new QHBoxLayout;
    preset_row->setSpacing(4);
    const qreal ratio = devicePixelRatioF();
    for (int k = 0; k < static_cast<int>(kPresets.size()); ++k) {
        const int preset = kPresets.at(static_cast<std::size_t>(k));
        auto* button = new QToolButton(this);
        QIcon icon;
        // The Off pixmap is the plain swatch and the On pixmap adds the ring, so the checked
        // preset shows ringed.
        icon.addPixmap(SwatchPixmap(StoredColour(preset), kSwatchSide, ratio, false), QIcon::Normal,
                       QIcon::Off);
        icon.addPixmap(SwatchPixmap(StoredColour(preset), kSwatchSide, ratio, true), QIcon::Normal,
                       QIcon::On);
        button->setIcon(icon);
        button->setIconSize(QSize(kSwatchSide, kSwatchSide));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setToolTip(HexText(preset));
        button->setAccessibleName(HexText(preset));
        // The button id is the index into kPresets; the idClicked handler and ShowInPresets rely
        // on that.
        presets_->addButton(button, k);
        preset_row->addWidget(button);
    }
    preset_row->addStretch(1);
    connect(presets_, &QButtonGroup::idClicked, this, [this](int id) {
        Hold(kPresets.at(static_cast<std::size_t>(id)));
        ShowInEdits();
        // Select moves the pick without emitting picked, so this does not loop back into Hold.
        field_->Select(StoredColour(colour_));
    });

    ok_ = new QPushButton(this);
    // As the default button, OK is triggered by Enter, which the field passes on.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(title_, 1);
    top->addWidget(close_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(field_, 1);
    layout->addLayout(components);
    layout->addWidget(presets_caption_);
    layout->addLayout(preset_row);
    layout->addLayout(bottom);

    // Reading order: field, edits, presets, OK, close.
    QWidget::setTabOrder(field_, edits_[0]);
    QWidget::setTabOrder(edits_[0], edits_[1]);
    QWidget::setTabOrder(edits_[1], edits_[2]);
    QWidget* previous = edits_[2];
    for (QAbstractButton* button : presets_->buttons()) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, ok_);
    QWidget::setTabOrder(ok_, close_);

    // Hold must come after the swatch and the preset group exist, since it draws the swatch and
    // checks a preset.
    Hold(colour);
    ShowInEdits();
    field_->Select(StoredColour(colour_));
    connect(&texts_, &UiTexts::languageChanged, this, &ColourPicker::Retranslate);
    Retranslate();
    resize(sizeHint().expandedTo(QSize(330, 320)));
    field_->setFocus();
}

int ColourPicker::Pick(const UiTexts& texts, int colour, QWidget* parent) {
    ColourPicker picker(texts, colour, parent);
    // exec blocks until OK or a close; Result then gives the held colour or 0.
    picker.exec();
    return picker.Result();
}

void ColourPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QWidget* owner = parentWidget()) {
        // This runs after the base showEvent, so the dialog's size is known; the dialog is centred
        // over the owner's top-level window, not over the owner widget itself.
        move(owner->window()->geometry().center() - rect().center());
    }
}

QAbstractButton& ColourPicker::Preset(int index) {
    // index is the id given in the constructor, 0 to 7 for the eight presets.
    return *presets_->button(index);
}

void ColourPicker::Retranslate() {
    setWindowTitle(texts_.Text(kTitleText));
    title_->setText(texts_.Text(kTitleText));
    close_->setToolTip(texts_.Text(kCloseText));
    close_->setAccessibleName(texts_.Text(kCloseText));
    field_->setAccessibleName(texts_.Text(kFieldText));
    field_->setToolTip(texts_.Text(kFieldText));
    swatch_->setAccessibleName(texts_.Text(kSwatchText));
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        edits_[k]->setAccessibleName(texts_.Text(kComponentTexts[k]));
        edits_[k]->setToolTip(texts_.Text(kComponentTexts[k]));
    }
    presets_caption_->setText(texts_.Text(kPresetsText));
    ok_->setText(texts_.Text(kOkText));
    // The OK button's tooltip carries the kBlackRefusedText text, and its accessible description
    // repeats it.
    ok_->setToolTip(texts_.Text(kBlackRefusedText));
    ok_->setAccessibleName(ok_->text());
    ok_->setAccessibleDescription(ok_->toolTip());
}

void ColourPicker::Hold(int colour) {
    // Only the low 24 bits are kept: 0x1200FF00 becomes 0x00FF00.
    colour_ = colour & 0xFFFFFF;
    ShowInSwatch();
    ShowInPresets();
}

void ColourPicker::ShowInEdits() {
    const protocol::Rgb rgb = protocol::ColourToRgb(colour_);
    const std::array<int, 3> values = {rgb.red, rgb.green, rgb.blue};
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        edits_[k]->setText(QString::number(values[k]));
    }
}

void ColourPicker::ShowInSwatch() {
    swatch_colour_ = StoredColour(colour_);
    // The swatch label's fixed side, 40 here, sets the pixmap size.
    swatch_->setPixmap(SwatchPixmap(swatch_colour_, swatch_->width(), devicePixelRatioF(), false));
    swatch_->setAccessibleDescription(HexText(colour_));
    swatch_->setToolTip(HexText(colour_));
}

void ColourPicker::ShowInPresets() {
    QAbstractButton* checked = presets_->checkedButton();
    if (checked != nullptr && kPresets.at(static_cast<std::size_t>(presets_->id(checked))) == colour_) {
        return;  // the fifth and seventh presets are the same colour: keep the one clicked
    }
    // Otherwise the first preset with that colour is checked.
    const auto match = std::find(kPresets.begin(), kPresets.end(), colour_);
    if (match != kPresets.end()) {
        presets_->button(static_cast<int>(match - kPresets.begin()))->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared.
    presets_->setExclusive(false);
    for (QAbstractButton* button : presets_->buttons()) {
        button->setChecked(false);
    }
    presets_->setExclusive(true);
}

void ColourPicker::TakeEdit(int component) {
    QLineEdit* edit = edits_.at(static_cast<std::size_t>(component));
    const pages::lighting::ColourComponent read =
        pages::lighting::ReadColourComponent(edit->text().toStdString());
    // When ReadColourComponent asks for a rewrite, the edit shows its value as a plain decimal
    // number.
    if (read.rewrite) {
        edit->setText(QString::number(read.value));
    }
    std::array<uint8_t, 3> bytes{};
    // All three edits are read again, so the new colour combines the current text of each field.
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        bytes[k] =
            static_cast<uint8_t>(pages::lighting::ReadColourComponent(edits_[k]->text().toStdString()).value);
    }
    Hold(protocol::ColourFromRgb({bytes[0], bytes[1], bytes[2]}));
    // The field follows the typed colour without emitting, and the edits are not rewritten, so the
    // cursor stays in the field being typed in.
    field_->Select(StoredColour(colour_));
}

}  // namespace mousedeck::ui
