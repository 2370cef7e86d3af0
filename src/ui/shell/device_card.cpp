/*
 * Shows one device as a clickable card with its picture, name, a line per connection mode, a
 * firmware version and an optional battery gauge. states_ maps a mode to its state, and versions_
 * maps a mode to its release. SetModeState and SetAllAbsent refresh the mode lines through
 * ShowModes, while SetVersion goes through Retranslate, which rebuilds the version text and then
 * calls ShowModes. Present() drives the "present" style property and the selection outline. Child
 * widgets ignore the mouse, so every click reaches the button itself.
 */
#include "ui/shell/device_card.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include "app/window_rules.h"
#include "ui/shell/look.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/battery_gauge.h"
#include "ui/widgets/picture.h"

namespace mousedeck::ui {
namespace {

// Only this state counts as connected; any other value is shown as not connected.
constexpr int kPresent = 1;
constexpr int kCaptionFirmware = 15;
constexpr int kCaptionBattery = 808;
constexpr int kCaptionCable = 809;
constexpr int kCaptionReceiver = 810;
constexpr int kCaptionConnected = 811;
constexpr int kCaptionNotConnected = 812;

// Transparent for mouse events, so presses on the label go to the card underneath.
QLabel* TransparentLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString ReleaseText(int release_number) {
    return QStringLiteral("v") + QString::fromStdString(app::AboutVersionDigits(release_number));
}

DeviceCard::DeviceCard(const UiTexts& texts, int device_type, const QString& name, const QString& picture,
                       std::vector<int> connection_modes, bool has_battery, QWidget* parent)
    : QAbstractButton(parent),
      texts_(texts),
      device_type_(device_type),
      name_(name),
      modes_(std::move(connection_modes)) {
    setObjectName(QStringLiteral("DeviceCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    picture_ = new Picture(this, QSize(240, 180));
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->Load(picture);
    name_label_ = TransparentLabel(this);
    name_label_->setText(name_);
    QFont bold = name_label_->font();
    bold.setBold(true);
    name_label_->setFont(bold);
    modes_label_ = TransparentLabel(this);
    modes_label_->setProperty("secondary", true);
    version_label_ = TransparentLabel(this);
    version_label_->setProperty("secondary", true);
    layout->addWidget(picture_, 1);
    layout->addWidget(name_label_);
    layout->addWidget(modes_label_);
    layout->addWidget(version_label_);
    if (has_battery) {
        battery_ = new BatteryGauge(this);
        battery_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(battery_, 0, Qt::AlignHCenter);
    }
    setText(name_);
    Retranslate();
}

// True when any stored mode is present, including modes not listed in modes_. An empty map gives
// false.
bool DeviceCard::Present() const {
    for (const auto& [mode, state] : states_) {
        if (state == kPresent) {
            return true;
        }
    }
    return false;
}

// Overwrites any earlier state for the mode. A mode missing from modes_ is stored and affects
// Present(), but it gets no line.
void DeviceCard::SetModeState(int connection_mode, int state) {
    states_[connection_mode] = state;
    ShowModes();
}

// After clearing, every listed mode reads as not connected and Present() is false.
void DeviceCard::SetAllAbsent() {
    states_.clear();
    ShowModes();
}

void DeviceCard::SetVersion(int connection_mode, int release_number) {
    versions_[connection_mode] = release_number;
    Retranslate();
}

void DeviceCard::SetBattery(std::optional<int> percent) {
    // A card built without a battery has no gauge, and the level is dropped.
    if (battery_ != nullptr) {
        battery_->SetLevel(percent);
    }
}

void DeviceCard::SetSelected(bool selected) {
    // The outline appears on repaint only while the card is also present.
    selected_ = selected;
    update();
}

void DeviceCard::keyPressEvent(QKeyEvent* event) {
    // Enter opens the card as Space does, as on a push button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DeviceCard::ShowModes() {
    QStringList lines;
    for (const int mode : modes_) {
        const auto it = states_.find(mode);
        const bool present = it != states_.end() && it->second == kPresent;
        // Mode 0 gets the cable caption and any other mode gets the receiver caption. For example,
        // modes {0, 1} with only mode 1 present give a cable line "not connected" and a receiver
        // line "connected".
        lines << texts_.Text(mode == 0 ? kCaptionCable : kCaptionReceiver) + QStringLiteral(": ") +
                     texts_.Text(present ? kCaptionConnected : kCaptionNotConnected);
    }
    modes_label_->setText(lines.join(QLatin1Char('\n')));
    setProperty("present", Present());
    // Unpolish and polish make stylesheet rules that match the "present" property apply again.
    style()->unpolish(this);
    style()->polish(this);
    // Includes the version label, so Retranslate sets that label before it calls this.
    setAccessibleDescription(modes_label_->text() + QLatin1Char('\n') + version_label_->text());
    update();
}

void DeviceCard::Retranslate() {
    // The cable's release when the card has one, else the receiver's.
    QString version;
    // Mode 0 is tried first, and the isEmpty check keeps the first match. With releases only for
    // mode 1, the receiver's release is shown.
    for (const int mode : {0, 1}) {
        if (const auto it = versions_.find(mode); it != versions_.end() && version.isEmpty()) {
            version = texts_.Text(kCaptionFirmware) + QLatin1Char(' ') + ReleaseText(it->second);
        }
    }
    version_label_->setText(version);
    version_label_->setVisible(!version.isEmpty());
    if (battery_ != nullptr) {
        battery_->setAccessibleName(texts_.Text(kCaptionBattery));
    }
    setAccessibleName(name_);
    // Refreshes the mode captions in the current language, together with the accessible
    // description.
    ShowModes();
}

QSize DeviceCard::sizeHint() const {
    // Never smaller than 280 by 300.
    return QAbstractButton::sizeHint().expandedTo(QSize(280, 300));
}

void DeviceCard::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    if (selected_ && Present()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(look::kAccent, 2));
        // The rectangle is inset by 1 pixel, so the 2-pixel pen stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

}  // namespace mousedeck::ui
