/*
 * Wraps a QSystemTrayIcon with a context menu holding a show item, a profiles submenu and exit,
 * and turns menu actions and clicks on the icon into the three signals. The tooltip is rebuilt
 * from the device name, the battery caption and the last battery value whenever the battery or the
 * captions change.
 */
#include "ui/shell/tray_icon.h"

#include <QActionGroup>
#include <QMenu>

#include "app/window_rules.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kExitText = 12;
constexpr int kBatteryText = 808;
constexpr int kShowWindowText = 827;
constexpr int kProfilesText = 834;

}  // namespace

TrayIcon::TrayIcon(const UiTexts& texts, const QIcon& icon, const QString& device_name, QObject* parent)
    : QObject(parent), texts_(texts), device_name_(device_name) {
    // A QMenu is a widget and cannot take this QObject as its parent, so the destructor deletes it
    // explicitly.
    menu_ = new QMenu();
    show_ = menu_->addAction(QString());
    profiles_ = menu_->addMenu(QString());
    profile_group_ = new QActionGroup(this);
    profile_group_->setExclusive(true);
    menu_->addSeparator();
    exit_ = menu_->addAction(QString());
    connect(show_, &QAction::triggered, this, &TrayIcon::showWindowRequested);
    connect(exit_, &QAction::triggered, this, &TrayIcon::exitRequested);
    icon_ = new QSystemTrayIcon(icon, this);
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single or double click shows the window; the context click is left to the menu.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            emit showWindowRequested();
        }
    });
    Retranslate();
}

TrayIcon::~TrayIcon() {
    delete menu_;
}

bool TrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::Shown() const {
    return icon_->isVisible();
}

// Does nothing on a desktop without a tray, so Shown() then stays false.
void TrayIcon::Show() {
    if (Available()) {
        icon_->show();
    }
}

void TrayIcon::Remove() {
    icon_->hide();
}

void TrayIcon::SetBattery(std::optional<int> percent) {
    battery_ = percent;
    UpdateTip();
}

// Rebuilds the submenu from scratch and empties the group, so only the new actions are exclusive.
// Profiles are numbered from 1: with four names and current 2, the second action is checked;
// current 0 checks none. Each action captures its own number by value.
void TrayIcon::SetProfiles(const QStringList& names, int current) {
    profiles_->clear();
    for (QAction* action : profile_group_->actions()) {
        profile_group_->removeAction(action);
    }
    for (int i = 0; i < names.size(); ++i) {
        QAction* action = profiles_->addAction(names[i]);
        action->setCheckable(true);
        action->setChecked(i + 1 == current);
        profile_group_->addAction(action);
        connect(action, &QAction::triggered, this, [this, profile = i + 1] { emit profileChosen(profile); });
    }
}

void TrayIcon::Retranslate() {
    show_->setText(texts_.Text(kShowWindowText));
    profiles_->setTitle(texts_.Text(kProfilesText));
    exit_->setText(texts_.Text(kExitText));
    UpdateTip();
}

QString TrayIcon::Tip() const {
    return icon_->toolTip();
}

void TrayIcon::UpdateTip() {
    const std::string tip =
        app::TrayTip(device_name_.toStdString(), texts_.Text(kBatteryText).toStdString(), battery_);
    icon_->setToolTip(QString::fromStdString(tip));
}

}  // namespace mousedeck::ui
