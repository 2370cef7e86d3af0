/*
 * Builds the header line and keeps its texts and visibility in step with the window's state. The
 * caption is stored as a text number, not a string, so Retranslate can look it up again in a new
 * language. The battery gauge shows only when three things hold: the device controls are shown,
 * the product has a battery, and a level is known. Both SetBattery and ShowDeviceControls work
 * this out again from the stored flags. Button clicks go out as the bar's own signals.
 */
#include "ui/shell/header_bar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include "ui/shell/ui_texts.h"
#include "ui/widgets/battery_gauge.h"

namespace mousedeck::ui {
namespace {

constexpr int kBatteryText = 808;
constexpr int kRestoreDefaultsText = 570;
constexpr int kSettingsText = 806;
constexpr int kProfileText = 61;

// Each header button has its icon with text beside it, can be reached with Tab, and stays flat
// until hovered because of auto-raise.
QToolButton* HeaderButton(const QString& icon_file, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon_file));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

HeaderBar::HeaderBar(const UiTexts& texts, const QString& skin_folder, QWidget* parent)
    : QWidget(parent), texts_(texts) {
    // The object names and the secondary property give the stylesheet something to match.
    // WA_StyledBackground lets a stylesheet background paint on this plain QWidget.
    setObjectName(QStringLiteral("HeaderBar"));
    setAttribute(Qt::WA_StyledBackground);
    product_ = new QLabel(this);
    product_->setObjectName(QStringLiteral("HeaderProduct"));
    caption_ = new QLabel(this);
    caption_->setProperty("secondary", true);
    battery_ = new BatteryGauge(this);
    profile_ = HeaderButton(skin_folder + QStringLiteral("/icons/profile.svg"), this);
    restore_ = HeaderButton(skin_folder + QStringLiteral("/icons/restore.svg"), this);
    settings_ = HeaderButton(skin_folder + QStringLiteral("/icons/settings.svg"), this);
    connect(profile_, &QToolButton::clicked, this, &HeaderBar::profileClicked);
    connect(restore_, &QToolButton::clicked, this, &HeaderBar::restoreDefaultsClicked);
    connect(settings_, &QToolButton::clicked, this, &HeaderBar::settingsClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 12, 8);
    layout->setSpacing(12);
    layout->addWidget(product_);
    layout->addWidget(caption_);
    layout->addStretch(1);
    layout->addWidget(battery_);
    layout->addWidget(profile_);
    layout->addWidget(restore_);
    layout->addWidget(settings_);
    // The bar starts with the device controls hidden. Retranslate then fills the button texts and
    // the caption from its starting text number.
    ShowDeviceControls(false);
    Retranslate();
}

void HeaderBar::SetProductName(const QString& name) {
    product_->setText(name);
    product_->setAccessibleName(name);
}

void HeaderBar::SetCaption(int text_number) {
    // The number is kept so that Retranslate can read the caption again in another language.
    caption_text_ = text_number;
    caption_->setText(texts_.Text(text_number));
    caption_->setAccessibleName(caption_->text());
}

QString HeaderBar::CaptionText() const {
    return caption_->text();
}

QWidget* HeaderBar::ProfileButton() const {
    return profile_;
}

void HeaderBar::SetBattery(std::optional<int> percent, bool has_battery) {
    has_battery_ = has_battery;
    battery_->SetLevel(percent);
    // All three conditions must hold. For example, a level of 80 while the cards view shows keeps
    // the gauge hidden until the pages are shown.
    battery_->setVisible(device_controls_ && has_battery_ && percent.has_value());
}

void HeaderBar::SetProfileName(const QString& name) {
    profile_->setText(name);
    profile_->setToolTip(texts_.Text(kProfileText));
    // The tooltip holds only the word for profile; the accessible name also adds the profile's own
    // name after a colon.
    profile_->setAccessibleName(texts_.Text(kProfileText) + QStringLiteral(": ") + name);
}

void HeaderBar::ShowDeviceControls(bool shown) {
    device_controls_ = shown;
    // The gauge's stored level is used here, since this call brings no new percent.
    battery_->setVisible(shown && has_battery_ && battery_->Level().has_value());
    profile_->setVisible(shown);
    restore_->setVisible(shown);
}

void HeaderBar::ShowSettingsButton(bool shown) {
    settings_->setVisible(shown);
}

void HeaderBar::Retranslate() {
    // The product label and the profile button's text are names set by their own calls, so only
    // the fixed texts and the stored caption number are looked up again here.
    caption_->setText(texts_.Text(caption_text_));
    caption_->setAccessibleName(caption_->text());
    battery_->setAccessibleName(texts_.Text(kBatteryText));
    battery_->setToolTip(texts_.Text(kBatteryText));
    restore_->setText(texts_.Text(kRestoreDefaultsText));
    restore_->setAccessibleName(restore_->text());
    settings_->setText(texts_.Text(kSettingsText));
    settings_->setAccessibleName(settings_->text());
    profile_->setToolTip(texts_.Text(kProfileText));
}

}  // namespace mousedeck::ui
