/*
 * Shows the current device's product name, its mouse and receiver firmware versions and the
 * application version as a caption and value form, plus a restore-defaults button. The constructor
 * builds the widgets once and ends in Retranslate, which sets the captions and then calls Refresh,
 * so each language change also rereads the values. Refresh asks the controller for the device
 * type, catalogue entry and firmware texts. A missing entry, an empty version or no release number
 * leaves that value label empty.
 */
#include "ui/pages/information/information_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application_controller.h"
#include "devices/device_catalogue.h"
#include "hid/device_manager.h"
#include "protocol/firmware_version.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kTabText = 805;
constexpr int kMouseFirmwareText = 551;
constexpr int kReceiverFirmwareText = 552;
constexpr int kAppVersionText = 830;
constexpr int kRestoreDefaultsText = 570;
constexpr int kReceiverMode = 1;

}  // namespace

InformationPage::InformationPage(const UiTexts& texts, app::ApplicationController& controller,
                                 QWidget* parent)
    : DevicePage(parent), texts_(texts), controller_(controller) {
    // The product name is drawn at 1.4 times the page font's point size, so 9 pt becomes 12.6 pt.
    product_ = new QLabel(this);
    QFont large = product_->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    product_->setFont(large);
    auto* form = new QFormLayout();
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(10);
    mouse_caption_ = new QLabel(this);
    mouse_version_ = new QLabel(this);
    receiver_caption_ = new QLabel(this);
    receiver_version_ = new QLabel(this);
    app_caption_ = new QLabel(this);
    app_version_ = new QLabel(this);
    // Only the three value labels are selectable, so a user can copy a version number but not a
    // caption.
    for (QLabel* value : {mouse_version_, receiver_version_, app_version_}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    form->addRow(mouse_caption_, mouse_version_);
    form->addRow(receiver_caption_, receiver_version_);
    form->addRow(app_caption_, app_version_);
    mouse_caption_->setBuddy(mouse_version_);
    receiver_caption_->setBuddy(receiver_version_);
    app_caption_->setBuddy(app_version_);
    restore_ = new QPushButton(this);
    // The clicked signal is forwarded as restoreDefaultsClicked; the page restores nothing itself,
    // and whoever listens to that signal handles the click.
    connect(restore_, &QPushButton::clicked, this, &InformationPage::restoreDefaultsClicked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addWidget(product_);
    layout->addLayout(form);
    layout->addWidget(restore_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Because Retranslate ends in Refresh, the page shows both its captions and its values as soon
    // as it is built.
    Retranslate();
}

int InformationPage::TabText() const {
    return kTabText;
}

void InformationPage::Refresh() {
    const int device_type = controller_.CurrentDeviceType();
    const devices::CatalogueMouse* mouse = controller_.Catalogue().FindMouse(device_type);
    // A device type with no catalogue entry leaves the product name empty.
    product_->setText(mouse != nullptr ? QString::fromStdString(mouse->name) : QString());
    // Versions read as the cards and the command line write them: 1.05.
    const std::string mouse_version = controller_.MouseFirmwareVersion();
    mouse_version_->setText(mouse_version.empty()
                                ? QString()
                                : QString::fromStdString(protocol::VersionDisplayText(mouse_version)));
    const bool receiver = controller_.Catalogue().HasReceiverMode(device_type);
    // The receiver row has two separate sources: the text appears only if the device manager
    // reports a release number for kReceiverMode, and the row is visible only if the catalogue
    // gives the device type a receiver mode.
    const auto release = controller_.Devices().ReleaseNumberOf(kReceiverMode);
    receiver_version_->setText(
        release ? QString::fromStdString(protocol::VersionDisplayText(protocol::ReleaseVersionText(*release)))
                : QString());
    receiver_caption_->setVisible(receiver);
    receiver_version_->setVisible(receiver);
    // The application version comes from the catalogue's software entry, not from the connected
    // device.
    app_version_->setText(QString::fromStdString(controller_.Catalogue().Software().version));
}

void InformationPage::Retranslate() {
    mouse_caption_->setText(texts_.Text(kMouseFirmwareText));
    receiver_caption_->setText(texts_.Text(kReceiverFirmwareText));
    app_caption_->setText(texts_.Text(kAppVersionText));
    restore_->setText(texts_.Text(kRestoreDefaultsText));
    Refresh();
}

}  // namespace mousedeck::ui
