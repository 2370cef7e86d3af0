#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTabBar>
#include <atomic>
#include <filesystem>

#include "app/profile_names.h"
#include "app/session.h"
#include "app/task_code.h"
#include "shell/settings_file.h"
#include "sim/simulated_mouse.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/settings_page.h"
#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using View = ui::MainWindow::View;

struct BoxSeen {
    QString title;
    QStringList lines;
};

// Reads the next modal box and answers it with its first button (accept)
// or its second (reject).
void AnswerNextBox(BoxSeen& seen, bool accept) {
    WhenDialogOpens([&seen, accept](QWidget& dialog) {
        seen.title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            seen.lines << label->text();
        }
        auto* box = qobject_cast<QDialog*>(&dialog);
        accept ? box->accept() : box->reject();
    });
}

class RestoreDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            run.Session().Controller().RegisterTaskRoutine(app::kTaskFactoryReset, [this] { ++resets; }));
    }
    WindowRun run;
    std::atomic<int> resets{0};
};

// Without a device the settings page's restore says so (576/57) and queues
// nothing.
TEST_F(RestoreDefaultsTest, WithoutADeviceSaysSoAndQueuesNothing) {
    run.Mouse().PlugCable(false);
    run.Mouse().PlugReceiver(false);
    ASSERT_TRUE(WaitFor([&] { return run.Window().CurrentView() == View::kNoDevice; }));
    ASSERT_TRUE(run.Settle());
    BoxSeen seen;
    AnswerNextBox(seen, true);
    run.Window().RestoreDefaults();
    ASSERT_TRUE(WaitFor([&] { return !seen.title.isEmpty(); }));
    EXPECT_EQ(seen.title, run.Window().Texts().Text(576));
    EXPECT_TRUE(seen.lines.contains(run.Window().Texts().Text(57))) << seen.lines.join(" | ").toStdString();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(resets, 0);
}

// With the mouse the box asks first (570/571): cancel queues nothing,
// confirm queues the factory reset once.
TEST_F(RestoreDefaultsTest, WithADeviceAsksThenQueuesTheReset) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        BoxSeen seen;
        AnswerNextBox(seen, confirm);
        run.Window().RestoreDefaults();
        ASSERT_TRUE(WaitFor([&] { return !seen.title.isEmpty(); }));
        EXPECT_EQ(seen.title, run.Window().Texts().Text(570));
        EXPECT_TRUE(seen.lines.contains(run.Window().Texts().Text(571)));
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(resets, confirm ? 1 : 0);
    }
}

// Every text a person can read or hear in the window's widgets, in every
// view (the hidden views' widgets live in the window too), one per line.
QString TextsIn(const QWidget& window) {
    QStringList texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->accessibleName();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            texts << group->title();
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        }
    }
    return texts.join(QLatin1Char('\n'));
}

// Choosing Chinese on the settings page re-captions the header, the tabs,
// the cards, the no-device view and the settings page at once, and keeps
// the choice for the next start.
TEST(WindowLanguage, SwitchReCaptionsEveryView) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    ui::UiTexts& texts = window.Texts();
    run.Session().Controller().ChooseDeviceCard(101);  // the pages are made when first shown
    ASSERT_TRUE(run.Settle());
    // The header caption (51), a tab (801), a card's connection state (811),
    // the no-device hint (813), settings captions and buttons (814, 821, 825),
    // the settings button's tooltip (806).
    const std::vector<int> samples = {51, 801, 811, 813, 814, 821, 825, 806};
    std::map<int, QString> english;
    window.OpenSettings();
    const QString before = TextsIn(window);
    for (const int number : samples) {
        english[number] = texts.Text(number);
        EXPECT_TRUE(before.contains(english[number])) << number << " " << english[number].toStdString();
    }

    QComboBox& languages = window.Settings()->LanguageBox();
    const int chinese = languages.findData(2052);
    ASSERT_GE(chinese, 0);
    languages.setCurrentIndex(chinese);
    emit languages.activated(chinese);  // as a person's choice
    ASSERT_TRUE(WaitFor([&] { return texts.Text(801) != english[801]; }));
    ASSERT_TRUE(run.Settle());

    const QString after = TextsIn(window);
    for (const int number : samples) {
        SCOPED_TRACE(number);
        EXPECT_NE(texts.Text(number), english[number]);
        EXPECT_TRUE(after.contains(texts.Text(number))) << texts.Text(number).toStdString();
        EXPECT_FALSE(after.contains(english[number])) << english[number].toStdString();
    }
    // The default profile name in the header follows the language too.
    const QString profile = QString::fromStdString(app::ProfileDisplayNames(run.Session().Controller())[0]);
    EXPECT_TRUE(after.contains(profile)) << profile.toStdString();
    EXPECT_EQ(run.Session().Settings().ReadRegistryNumber(shell::kLcidValue), 2052);
    EXPECT_EQ(languages.currentData().toInt(), 2052);
}

// Start minimised is offered only with autostart; clearing autostart clears
// it, writes autorun_minimize 0 and removes the autostart entry.
TEST(WindowSettings, AutostartGovernsStartMinimised) {
    WindowRun run;
    run.Window().OpenSettings();
    ui::SettingsPage& page = *run.Window().Settings();
    const std::filesystem::path entry = run.Session().Paths().AutostartFile();
    ASSERT_FALSE(page.MinimisedBox().isEnabled());

    page.AutostartBox().click();
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(page.MinimisedBox().isEnabled());
    page.MinimisedBox().click();
    EXPECT_EQ(run.Session().Settings().ReadRegistryNumber(shell::kAutorunMinimizeValue), 1);

    page.AutostartBox().click();
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(page.MinimisedBox().isEnabled());
    EXPECT_FALSE(page.MinimisedBox().isChecked());
    EXPECT_EQ(run.Session().Settings().ReadRegistryNumber(shell::kAutorunMinimizeValue), 0);
}

}  // namespace
}  // namespace mousedeck::test
