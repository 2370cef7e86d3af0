/*
 * Tests the popup that reports a mouse's new DPI. ChooseDpiPopupMode picks a window, a desktop
 * notification or nothing from the platform name and whether a notification service answers. In
 * window mode the popup is a frameless tool window at the screen's bottom right that does not take
 * focus and hides a set interval after the latest Show. In notification mode each Show sends a
 * Notify call over the session bus, here answered by a fake service, and each call names the
 * previous notification's id so that it replaces it.
 */
#include "ui/pages/performance/dpi_popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using ui::DpiPopup;
using ui::DpiPopupMode;

// Builds options for a WindowRun with start cleared; these tests use only its window's Texts() to
// build popups.
WindowRun::Options Unstarted() {
    WindowRun::Options options;
    options.start = false;
    return options;
}

TEST(DpiPopupMode, WindowUnlessWaylandThenNotificationWhenServed) {
    const struct {
        const char* platform;
        bool service;
        DpiPopupMode mode;
    } cases[] = {
        {"xcb", false, DpiPopupMode::kWindow},
        {"xcb", true, DpiPopupMode::kWindow},
        {"offscreen", false, DpiPopupMode::kWindow},
        {"wayland", true, DpiPopupMode::kNotification},
        {"wayland-egl", true, DpiPopupMode::kNotification},
        {"wayland", false, DpiPopupMode::kNothing},
        {"wayland-egl", false, DpiPopupMode::kNothing},
        {"xwayland", false, DpiPopupMode::kWindow},  // X11 clients under Wayland place their windows
        {"", false, DpiPopupMode::kWindow},
    };
    // Only the two Wayland names depend on the service: with one the popup notifies, and without
    // one it shows nothing. Every other name, xwayland and the empty name included, gets a window.
    for (const auto& c : cases) {
        EXPECT_EQ(ui::ChooseDpiPopupMode(QString::fromLatin1(c.platform), c.service), c.mode)
            << c.platform << " " << c.service;
    }
}

TEST(DpiPopup, ShowsTheValueAtTheBottomRightWithoutTakingFocus) {
    WindowRun run(Unstarted());
    QWidget owner;
    auto* edit = new QLineEdit(&owner);
    owner.show();
    owner.activateWindow();
    edit->setFocus();
    // Waits until the line edit really holds focus, so the later checks show that the popup did
    // not take it.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == edit; }));
    DpiPopup popup(run.Window().Texts(), QStringLiteral("Mouse"), DpiPopupMode::kWindow);
    EXPECT_EQ(popup.Mode(), DpiPopupMode::kWindow);
    const Qt::WindowFlags flags = popup.windowFlags();
    for (const Qt::WindowType flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(popup.isVisible());

    // Value and ValueText keep the number as given, while BarValue is held to 0..16000: 26000
    // fills the bar at 16000 and -5 empties it at 0.
    const struct {
        int dpi;
        int bar;
    } cases[] = {{1600, 1600}, {16000, 16000}, {26000, 16000}, {50, 50}, {-5, 0}, {800, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        popup.Show(c.dpi);
        QApplication::processEvents();
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.Value(), c.dpi);
        EXPECT_EQ(popup.ValueText(), QString::number(c.dpi));
        EXPECT_EQ(popup.BarValue(), c.bar);
        // The offscreen platform activates every window it shows; a real
        // display server (run under Xvfb with QT_QPA_PLATFORM=xcb) honours
        // the flags above.
        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
            EXPECT_FALSE(popup.isActiveWindow());
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }
    }
    // The popup is 300 by 130 and sits with its bottom-right corner 2 pixels in from the
    // bottom-right of the primary screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(popup.size(), QSize(300, 130));
    EXPECT_EQ(popup.geometry().bottomRight(), area.bottomRight() - QPoint(2, 2));

    // The close button's tooltip and accessible name both use UI text 5; clicking it hides the
    // popup at once.
    EXPECT_EQ(popup.CloseButton().toolTip(), run.Window().Texts().Text(5));
    EXPECT_EQ(popup.CloseButton().accessibleName(), run.Window().Texts().Text(5));
    popup.CloseButton().click();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.Value(), 800);  // the last value is kept
}

TEST(DpiPopup, HidesTheIntervalAfterTheLastShow) {
    WindowRun run(Unstarted());
    DpiPopup popup(run.Window().Texts(), QStringLiteral("Mouse"), DpiPopupMode::kWindow);
    EXPECT_EQ(DpiPopup::kShownMilliseconds, 2000);
    constexpr int kInterval = 400;
    // A 400 ms interval keeps the test short; the default checked above is 2000 ms.
    popup.SetShownMilliseconds(kInterval);
    popup.Show(400);
    QTest::qWait(kInterval * 5 / 8);
    ASSERT_TRUE(popup.isVisible());
    QElapsedTimer since_second;
    since_second.start();
    // The second show comes at 250 ms. After the next 250 ms wait, the first show is 500 ms old
    // and past its 400 ms, so a still-visible popup shows that Show restarts the timer.
    popup.Show(3200);
    QTest::qWait(kInterval * 5 / 8);  // past the first show's interval
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.ValueText(), QStringLiteral("3200"));
    // Allows up to 1600 ms for the hide. It must come no sooner than the interval after the second
    // show, less 20 ms of timer slack.
    ASSERT_TRUE(WaitFor([&] { return !popup.isVisible(); }, std::chrono::milliseconds(kInterval * 4)));
    EXPECT_GE(since_second.elapsed(), kInterval - 20);
    EXPECT_EQ(popup.Value(), 3200);
}

// A notification service of our own on the session bus: answers each
// Notify with a new id and keeps the calls.
class FakeNotifications : public QDBusVirtualObject {
public:
    // Holds what the fake keeps of each Notify: app name, replaced id, body and expire timeout.
    // These are arguments 0, 1, 4 and 7 of the Desktop Notifications Notify call.
    struct Call {
        QString app;
        uint replaces = 0;
        QString body;
        int expire = 0;
    };

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> arguments = message.arguments();
        if (message.member() != QStringLiteral("Notify") || arguments.size() != 8) {
            return false;
        }
        calls.push_back(
            {arguments[0].toString(), arguments[1].toUInt(), arguments[4].toString(), arguments[7].toInt()});
        // Replies with id 40 plus the number of calls so far, so the first Notify gets 41 and the
        // second 42.
        return connection.send(message.createReply(QVariant::fromValue(uint(40 + calls.size()))));
    }
    QString introspect(const QString& /*path*/) const override { return {}; }

    std::vector<Call> calls;
};

TEST(DpiPopup, OnWaylandEachNotificationReplacesThePrevious) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "no session bus (run under dbus-run-session)";
    }
    // A second, separately named connection owns the service name, so the popup's calls travel
    // through the bus to the fake.
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake"));
    FakeNotifications fake;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &fake));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    {
        WindowRun run(Unstarted());
        DpiPopup popup(run.Window().Texts(), QStringLiteral("Demo Mouse"), DpiPopupMode::kNotification);
        popup.Show(800);
        // This Notify waits for the first reply, which is why its expected replaced id is 41 and
        // not 0. Once the second reply arrives, LastNotification is 42.
        popup.Show(1600);  // before the first id is known: waits for it
        ASSERT_TRUE(WaitFor([&] { return fake.calls.size() == 2 && popup.LastNotification() == 42; }));
        popup.Show(3200);
        ASSERT_TRUE(WaitFor([&] { return fake.calls.size() == 3; }));
        const std::vector<std::pair<QString, uint>> expected = {{QStringLiteral("800 DPI"), 0},
                                                                {QStringLiteral("1600 DPI"), 41},
                                                                {QStringLiteral("3200 DPI"), 42}};
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(fake.calls[k].app, QStringLiteral("Demo Mouse"));
            EXPECT_EQ(fake.calls[k].body, expected[k].first);
            EXPECT_EQ(fake.calls[k].replaces, expected[k].second);
            EXPECT_EQ(fake.calls[k].expire, 2000);
        }
        EXPECT_FALSE(popup.isVisible());
    }
    // The popup and run are already destroyed here; the name, object and extra connection are
    // removed so that no later test meets this service.
    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
}

TEST(DpiPopup, WithNeitherWindowNorNotificationShowsNothing) {
    WindowRun run(Unstarted());
    DpiPopup popup(run.Window().Texts(), QStringLiteral("Mouse"), DpiPopupMode::kNothing);
    popup.Show(1200);
    QApplication::processEvents();
    EXPECT_FALSE(popup.isVisible());
    // Nothing mode still records the value, but it shows no window and sends no notification, so
    // the id stays 0.
    EXPECT_EQ(popup.Value(), 1200);
    EXPECT_EQ(popup.LastNotification(), 0u);
}

}  // namespace
}  // namespace mousedeck::test
