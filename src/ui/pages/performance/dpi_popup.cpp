/*
 * Shows the latest DPI value after a change in one of three ways, chosen once when the pop-up is
 * built: a frameless tool window at the bottom-right of the primary screen's available area,
 * hidden by a single-shot timer; a desktop notification sent over the session bus; or nothing. On
 * Wayland the choice depends on whether the freedesktop notification service is registered or can
 * be activated; every other platform gets the window. Show records the value and updates the
 * label, bar and accessible description in every mode, then acts according to the mode. Notify
 * keeps at most one D-Bus call in flight and reuses the returned id, so each new notification
 * replaces the last one.
 */
#include "ui/pages/performance/dpi_popup.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVariantMap>
#include <algorithm>
#include <utility>

#include "ui/shell/look.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kCloseText = 5;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

// Without a connected session bus or its interface, this returns false, so a Wayland session then
// falls to kNothing.
bool NotificationServiceAvailable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return false;
    }
    // Most notification daemons start on the first call, so being
    // activatable is enough.
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kNotifications);
    // An invalid reply, such as a bus error, counts as not registered and falls through to the
    // activatable check.
    if (registered.isValid() && registered.value()) {
        return true;
    }
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kNotifications);
}

DpiPopupMode ModeOfThisSession() {
    const QString platform = QGuiApplication::platformName();
    // Only Wayland needs the bus; elsewhere do not wake a daemon for nothing.
    const bool wayland = ChooseDpiPopupMode(platform, true) != DpiPopupMode::kWindow;
    return ChooseDpiPopupMode(platform, wayland && NotificationServiceAvailable());
}

}  // namespace

DpiPopupMode ChooseDpiPopupMode(QStringView platform_name, bool notification_service) {
    // A prefix match, so "wayland" and "wayland-egl" both count; any other platform gets kWindow
    // whatever the service flag says.
    if (!platform_name.startsWith(u"wayland")) {
        return DpiPopupMode::kWindow;
    }
    return notification_service ? DpiPopupMode::kNotification : DpiPopupMode::kNothing;
}

// The mode is fixed here; mode_ is only ever assigned in the constructor.
DpiPopup::DpiPopup(const UiTexts& texts, const QString& device_name, QWidget* parent)
    : DpiPopup(texts, device_name, ModeOfThisSession(), parent) {}

DpiPopup::DpiPopup(const UiTexts& texts, const QString& device_name, DpiPopupMode mode, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      texts_(texts),
      device_name_(device_name),
      mode_(mode) {
    setObjectName(QStringLiteral("DpiPopup"));
    // With WindowDoesNotAcceptFocus, this keeps show() from activating the pop-up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The fixed size lets ShowWindow place the pop-up from a known width and height (300 by 130).
    setFixedSize(kSize);

    value_label_ = new QLabel(this);
    QFont large = value_label_->font();
    // 2.6 times the label's default size, for example 9 pt becomes 23.4 pt.
    large.setPointSizeF(large.pointSizeF() * 2.6);
    large.setBold(true);
    value_label_->setFont(large);
    QPalette accent = value_label_->palette();
    accent.setColor(QPalette::WindowText, look::kAccent);
    value_label_->setPalette(accent);
    unit_label_ = new QLabel(QStringLiteral("DPI"), this);
    unit_label_->setProperty("secondary", true);
    QPalette grey = unit_label_->palette();
    grey.setColor(QPalette::WindowText, look::kSecondary);
    // The palette is set directly as well as the property, so the unit stays grey even where no
    // style sheet reads the property.
    unit_label_->setPalette(grey);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kBarMaximum);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);
    close_ = new QToolButton(this);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);  // the pop-up never takes the keyboard
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 8, 8, 18);
    layout->setHorizontalSpacing(8);
    layout->addWidget(close_, 0, 2, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(value_label_, 1, 0, Qt::AlignBottom);
    layout->addWidget(unit_label_, 1, 1, Qt::AlignBottom | Qt::AlignLeft);
    layout->addWidget(bar_, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    timer_.setSingleShot(true);
    timer_.setInterval(kShownMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    connect(&texts_, &UiTexts::languageChanged, this, &DpiPopup::Retranslate);
    // Called once here so the tooltip and the accessible names exist before the first language
    // change.
    Retranslate();
}

void DpiPopup::Show(int dpi) {
    value_ = dpi;
    value_label_->setText(ValueText());
    // The bar stops at its ends while the label keeps the real value: 26000 fills the bar to 16000
    // but still reads 26000, and a negative value shows an empty bar.
    bar_->setValue(std::clamp(dpi, 0, kBarMaximum));
    // Set in every mode, including kNothing, so Value and BarValue follow the last change even
    // when nothing is shown.
    setAccessibleDescription(ValueText() + QStringLiteral(" DPI"));
    switch (mode_) {
        case DpiPopupMode::kWindow:
            ShowWindow();
            break;
        case DpiPopupMode::kNotification:
            Notify();
            break;
        case DpiPopupMode::kNothing:
            break;
    }
}

QString DpiPopup::ValueText() const {
    return QString::number(value_);
}

int DpiPopup::BarValue() const {
    return bar_->value();
}

void DpiPopup::Retranslate() {
    close_->setToolTip(texts_.Text(kCloseText));
    close_->setAccessibleName(texts_.Text(kCloseText));
    // These names stay "DPI" in every language; only the close button's texts are translated.
    setAccessibleName(QStringLiteral("DPI"));
    value_label_->setAccessibleName(QStringLiteral("DPI"));
}

void DpiPopup::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), look::kPanel);
    painter.setPen(look::kRaised);
    // The rectangle is shrunk by one pixel so the right and bottom border lines fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DpiPopup::ShowWindow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // availableGeometry leaves out panels, and right()+1 is the exclusive edge. For an area of
        // 1920 by 1040 at the origin: x = 1920 − 2 − 300 = 1618 and y = 1040 − 2 − 130 = 908.
        // Without a primary screen the pop-up keeps its current position.
        move(area.right() + 1 - kScreenMargin - width(), area.bottom() + 1 - kScreenMargin - height());
    }
    show();
    raise();
    // start() restarts a running timer, so each Show pushes the hide back to two seconds after the
    // latest value.
    timer_.start();
}

void DpiPopup::Notify() {
    // Each notification replaces the previous one by its id, so a newer
    // value waits until the id of the last one is known.
    if (notifying_) {
        notify_again_ = true;
        return;
    }
    notifying_ = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
                                       kNotifications, QStringLiteral("Notify"));
    // The arguments of the freedesktop Notify call: application name, id to replace (0 asks for a
    // new notification), icon, summary, body, actions, hints and expiry in milliseconds. The
    // device name serves as both the application name and the summary.
    call << device_name_ << notification_id_ << QString() << device_name_
         << ValueText() + QStringLiteral(" DPI") << QStringList() << QVariantMap() << kShownMilliseconds;
    // The call is asynchronous so the UI never waits on the daemon; the watcher is parented to the
    // pop-up and released with deleteLater once it finishes.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isValid()) {
            // On an error the previous id is kept, so the next call still tries to replace that
            // notification.
            notification_id_ = reply.value();
        }
        finished->deleteLater();
        // Cleared before any resend; otherwise the nested Notify would just set notify_again_
        // again. std::exchange reads and resets the flag in one step, so several values that
        // arrived during one call lead to a single resend, which carries the newest value_.
        notifying_ = false;
        if (std::exchange(notify_again_, false)) {
            Notify();
        }
    });
}

}  // namespace mousedeck::ui
