// Pictures of every view of the window, in every shipped language, for a
// person to look at (scripts/screenshots.sh). Not part of the test run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "app/session.h"
#include "pages/macros/macro_records.h"
#include "sim/simulated_mouse.h"
#include "store/settings_database.h"
#include "ui/pages/buttons/buttons_page.h"
#include "ui/pages/lighting/lighting_page.h"
#include "ui/pages/macros/macro_key_dialog.h"
#include "ui/pages/macros/macros_page.h"
#include "ui/pages/performance/dpi_popup.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/message_box.h"
#include "ui/shell/profile_list.h"
#include "ui/shell/ui_texts.h"
#include "ui/shell/wait_notice.h"
#include "ui/widgets/colour_picker.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

// The folder comes from MOUSEDECK_SCREENSHOTS, or "screenshots" in the working directory, and is
// created on each call if it is missing.
QString OutputFolder() {
    const QString folder = qEnvironmentVariable("MOUSEDECK_SCREENSHOTS", QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

void Save(QWidget& widget, const QString& name) {
    // Pending events are handled first, so layouts and repaints from the last change appear in the
    // grab.
    QApplication::processEvents();
    // Gives names such as screenshots/page2_2052.png.
    const QString file = OutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
}

class Screenshots : public ::testing::TestWithParam<int> {};

TEST_P(Screenshots, EveryView) {
    const int lcid = GetParam();
    // A suffix such as "_1033" keeps each language's files apart.
    const QString suffix = QLatin1Char('_') + QString::number(lcid);
    WindowRun run;
    ui::MainWindow& window = run.Window();
    run.Session().Controller().ChooseLanguage(lcid);
    window.resize(1300, 788);
    window.show();
    ASSERT_TRUE(run.Settle());
    Save(window, QStringLiteral("cards") + suffix);

    run.Session().Controller().ChooseDeviceCard(101);
    ASSERT_TRUE(run.Settle());
    // A macro to show: Ctrl+C with a delay.
    auto& db = run.Session().Controller().Database();
    const int macro = db.AddMacro("Custom 1");
    std::vector<store::MacroRecord> records = {
        pages::macros::KeyRecord(true, 0xA2, 1000),  pages::macros::DelayRecord(30, 1001),
        pages::macros::KeyRecord(true, 0x43, 1002),  pages::macros::DelayRecord(50, 1003),
        pages::macros::KeyRecord(false, 0x43, 1004), pages::macros::KeyRecord(false, 0xA2, 1005)};
    // Each record is tied to the new macro and numbered 0 to 5 in list order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].macro_id = macro;
        records[i].record_index = static_cast<int>(i);
    }
    ASSERT_TRUE(db.AddMacroRecords(records));
    // The page is refreshed because the records went straight into the database.
    window.Macros()->Refresh();
    ui::DevicePages& pages = window.Pages();
    // Tabs are numbered from 1 to PageCount, and tabs that are not shown get no picture.
    for (int tab = 1; tab <= pages.PageCount(); ++tab) {
        if (!pages.TabShown(tab)) {
            continue;
        }
        pages.ShowTab(tab);
        Save(window, QStringLiteral("page%1").arg(tab) + suffix);
    }
    // The buttons page's two panels, on the rear side button.
    pages.ShowTab(1);
    ui::ButtonsPage& buttons = *window.Buttons();
    buttons.ButtonList().setCurrentRow(3);
    buttons.KeyPanelButton().click();
    Save(window, QStringLiteral("buttons_key_panel") + suffix);
    buttons.ParameterPanelButton().click();
    Save(window, QStringLiteral("buttons_rapid_fire") + suffix);
    // Hidden afterwards so the panel does not cover the later pictures of the window.
    buttons.ParameterPanel().hide();

    // The lighting page with each effect the W1 offers.
    const int lighting_tab = 4;
    // The loop runs only when tab 4 is shown; effects 0 to 5 are each applied, allowed to settle
    // and refreshed before the grab.
    if (pages.TabShown(lighting_tab)) {
        pages.ShowTab(lighting_tab);
        for (int effect = 0; effect <= 5; ++effect) {
            run.Session().Controller().Actions().SetLightingEffect(effect);
            ASSERT_TRUE(run.Settle());
            window.Lighting()->Refresh();
            Save(window, QStringLiteral("lighting_effect%1").arg(effect) + suffix);
        }
    }

    // The profile list under the header's profile button.
    pages.ShowTab(1);
    qobject_cast<QAbstractButton*>(window.Header().ProfileButton())->click();
    // Saved only when the click opened a list that is visible.
    if (auto* list = window.findChild<ui::ProfileList*>(); list != nullptr && list->isVisible()) {
        Save(*list, QStringLiteral("profile_list") + suffix);  // a pop-up: a window of its own
        list->hide();
    }

    window.ShowSaveWait();
    Save(window, QStringLiteral("wait_notice") + suffix);
    // The notice is hidden again so it does not appear in later window pictures.
    window.Notice().hide();

    window.OpenSettings();
    Save(window, QStringLiteral("settings") + suffix);
    window.ReturnFromSettings();

    // The dialogs are built on the stack with the window as parent and hidden after their grab.
    ui::AboutDialog about(window.Texts(),
                          QString::fromStdString(run.Session().Paths().SkinFolder("default").string()),
                          0x0105, QStringLiteral("1.2.0"), &window);
    about.show();
    Save(about, QStringLiteral("about") + suffix);
    about.hide();

    ui::MacroKeyDialog key_dialog(window.Texts(), &window);
    key_dialog.show();
    Save(key_dialog, QStringLiteral("macro_key_dialog") + suffix);
    key_dialog.hide();

    ui::MessageBox question(window.Texts(), 570, 571, app::MessageButtons::kOkCancel, &window);
    question.show();
    Save(question, QStringLiteral("message_restore") + suffix);
    question.hide();

    ui::ColourPicker picker(window.Texts(), 0x20A3FF, &window);
    picker.show();
    Save(picker, QStringLiteral("colour_picker") + suffix);
    picker.hide();

    // Built without a parent and shown with the value 3200.
    ui::DpiPopup popup(window.Texts(), QStringLiteral("Mouse"), ui::DpiPopupMode::kWindow);
    popup.Show(3200);
    Save(popup, QStringLiteral("dpi_popup") + suffix);
    popup.hide();

    // The small end of the supported sizes.
    window.resize(1024, 640);
    pages.ShowTab(2);
    Save(window, QStringLiteral("small_performance") + suffix);
    // PageCount is the last tab, saved under the name information.
    pages.ShowTab(pages.PageCount());
    Save(window, QStringLiteral("small_information") + suffix);
    window.OpenSettings();
    Save(window, QStringLiteral("small_settings") + suffix);
    window.ReturnFromSettings();
    // Back to 1300 by 788, so the no-device picture matches the other full-size pictures.
    window.resize(1300, 788);

    run.Mouse().PlugCable(false);
    run.Mouse().PlugReceiver(false);
    // With both connections pulled, the grab waits for the no-device view.
    ASSERT_TRUE(WaitFor([&] { return window.CurrentView() == ui::MainWindow::View::kNoDevice; }));
    ASSERT_TRUE(run.Settle());
    Save(window, QStringLiteral("no_device") + suffix);
}

// The wired C2: no lighting tab, no sensor options.
TEST_P(Screenshots, WiredProduct) {
    const int lcid = GetParam();
    WindowRun::Options options;
    // The simulator is set to 102, and card 102 is then chosen to match it.
    options.simulate = "102";
    WindowRun run(options);
    ui::MainWindow& window = run.Window();
    run.Session().Controller().ChooseLanguage(lcid);
    window.resize(1300, 788);
    window.show();
    run.Session().Controller().ChooseDeviceCard(102);
    ASSERT_TRUE(run.Settle());
    window.Pages().ShowTab(2);
    // Named without the shared suffix, e.g. c2_performance_1033.
    Save(window, QStringLiteral("c2_performance_%1").arg(lcid));
}

// Each test runs once for each language value listed here.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values(1033, 2052));

}  // namespace
}  // namespace mousedeck::test
