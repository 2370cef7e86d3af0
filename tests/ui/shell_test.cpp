#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include "app/session.h"
#include "app/window_rules.h"
#include "shell/settings_file.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/settings_page.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/tray_icon.h"
#include "ui/shell/ui_texts.h"
#include "ui/shell/window_options.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

// The wired release in the About box: the first digit of "%03X" and the
// last two.
TEST(WindowShell, AboutBoxFirmwareDigits) {
    const struct {
        int release;
        const char* line;
    } cases[] = {
        {0x0123, "Firmware: v1.23"},
        {0x1234, "Firmware: v1.34"},
        {0x0000, "Firmware: v0.00"},
        {0x0005, "Firmware: v0.05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::AboutDialog::FirmwareLine(QStringLiteral("Firmware"), c.release).toStdString(), c.line)
            << std::hex << c.release;
    }
    EXPECT_TRUE(ui::AboutDialog::FirmwareLine(QStringLiteral("Firmware"), std::nullopt).isEmpty());
}

// The tray tip is the device name cut to 127 characters (not bytes), and
// the battery level on a line of its own once known.
TEST(WindowShell, TrayTipIsCutAt127Characters) {
    WindowRun::Options options;
    options.start = false;
    WindowRun run(options);
    const QString long_name = QString(140, QChar(0x9F20));  // 鼠, three bytes in UTF-8
    ui::TrayIcon tray(run.Window().Texts(), QIcon(), long_name);
    EXPECT_EQ(tray.Tip(), long_name.left(127));
    tray.SetBattery(42);
    EXPECT_EQ(tray.Tip(), long_name.left(127) + QStringLiteral("\n") + run.Window().Texts().Text(808) +
                              QStringLiteral(" 42%"));
    tray.SetBattery(std::nullopt);
    EXPECT_EQ(tray.Tip(), long_name.left(127));
}

// Without a tray, closing never hides the window to nowhere: with "keep in
// the tray" it minimises, otherwise the program ends.
TEST(WindowShell, CloseWithoutATrayMinimisesOrQuits) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    ASSERT_EQ(window.Tray(), nullptr);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible(); }));

    ASSERT_TRUE(run.Session().Settings().WriteRegistryNumber(shell::kExitModeValue, 1));
    window.close();
    ASSERT_TRUE(WaitFor([&] { return window.isMinimized(); }));
    EXPECT_TRUE(window.isVisible());

    ASSERT_TRUE(run.Session().Settings().WriteRegistryNumber(shell::kExitModeValue, 0));
    QSignalSpy finished(&window, &ui::MainWindow::finished);
    window.close();
    EXPECT_TRUE(WaitFor([&] { return finished.count() == 1; })) << "closing did not end the program";
}

// The tray menu: show the window, the four profiles as one radio group
// (choosing one makes it active, as the profile list does), and exit.
TEST(WindowShell, TrayMenuSwitchesProfilesAndExits) {
    WindowRun::Options options;
    options.tray = true;
    WindowRun run(options);
    ui::MainWindow& window = run.Window();
    ASSERT_NE(window.Tray(), nullptr);
    QMenu& menu = window.Tray()->Menu();
    QMenu* profiles = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            profiles = action->menu();
        }
    }
    ASSERT_NE(profiles, nullptr);
    ASSERT_EQ(profiles->actions().size(), 4);
    EXPECT_TRUE(profiles->actions()[0]->isChecked());

    profiles->actions()[2]->trigger();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.Session().Controller().CurrentProfile(), 3);
    ASSERT_EQ(profiles->actions().size(), 4);
    EXPECT_TRUE(profiles->actions()[2]->isChecked());
    EXPECT_FALSE(profiles->actions()[0]->isChecked());

    window.hide();
    menu.actions().front()->trigger();  // show the window
    EXPECT_TRUE(window.isVisible());

    QSignalSpy finished(&window, &ui::MainWindow::finished);
    menu.actions().back()->trigger();  // exit
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(window.Tray()->Shown());
}

// "-hide" anywhere in a word starts hidden: in the tray when there is one,
// else minimised.
TEST(WindowShell, HideSwitchStartsHidden) {
    const ui::WindowOptions options = ui::ParseWindowOptions({"--simulate", "/x-hidey"});
    ASSERT_TRUE(options.hide);
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray" : "no tray");
        WindowRun::Options run_options;
        run_options.tray = tray;
        WindowRun run(run_options);
        ui::MainWindow& window = run.Window();
        window.ShowAtStart(app::ChooseStartShow(options.hide, options.autorun, 0, tray));
        QApplication::processEvents();
        if (tray) {
            EXPECT_FALSE(window.isVisible());
        } else {
            EXPECT_TRUE(window.isMinimized());
        }
    }
}

// A second start finds the first through its socket: the first comes to
// the front shown normally (also from hidden), the second gets no claim.
TEST(WindowShell, SecondStartRaisesTheFirst) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    const QString name = QString::fromStdString(run.Session().Paths().DeviceName());
    ui::SingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    QObject::connect(&first, &ui::SingleInstance::raiseRequested, &window,
                     &ui::MainWindow::ShowNormalAndRaise);
    int quits = 0;
    QObject::connect(&first, &ui::SingleInstance::quitRequested, [&quits] { ++quits; });
    window.hide();

    ui::SingleInstance second(name);
    EXPECT_FALSE(second.Claim());
    bool told = false;
    // Tell waits for the answer while the first needs the event loop.
    QTimer::singleShot(0, [&] { told = second.Tell(ui::SingleInstance::Request::kRaise); });
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && !window.isMinimized(); }));
    ASSERT_TRUE(WaitFor([&] { return told; }));
    EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace mousedeck::test
