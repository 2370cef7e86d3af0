/*
 * Checks that the pointer settings group picks a desktop's settings program from the desktop name
 * and from what an injected probe reports as installed, and that it hides itself when nothing
 * fits. Each case builds the group on a fresh page with a launcher that only records commands, so
 * only button presses can add launches. The second test changes the language on a running window
 * and checks the group's captions and the button's accessible name against the window's texts.
 */
#include "ui/pages/performance/pointer_settings_group.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/session.h"
#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using ui::PointerSettingsGroup;

// Path of the session's "default" skin folder, turned into the QString that the group's
// constructor takes.
QString SkinFolder(WindowRun& run) {
    return QString::fromStdString(run.Session().Paths().SkinFolder("default").string());
}

TEST(PointerSettingsGroup, OpensTheDesktopsProgramOrHidesWithoutOne) {
    WindowRun::Options options;
    options.start = false;
    // start is cleared because these cases only borrow the run's texts and session paths.
    WindowRun run(options);
    const struct {
        const char* desktop;
        std::vector<std::string> installed;
        std::vector<std::string> launched;  // empty: the group hides
    } cases[] = {
        {"KDE", {"kcmshell5", "systemsettings"}, {"systemsettings", "kcm_mouse"}},
        {"ubuntu:GNOME", {"gnome-control-center"}, {"gnome-control-center", "mouse"}},
        {"XFCE", {"xfce4-mouse-settings"}, {"xfce4-mouse-settings"}},
        {"sway", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        std::vector<PointerSettingsGroup::Command> launches;
        QWidget page;
        // Owned by page through the Qt parent, so each case's group is destroyed with that case's
        // page.
        auto* group = new PointerSettingsGroup(
            run.Window().Texts(), SkinFolder(run), c.desktop,
            [&](std::string_view program) {
                return std::find(c.installed.begin(), c.installed.end(), program) != c.installed.end();
            },
            [&](const PointerSettingsGroup::Command& command) { launches.push_back(command); }, &page);
        page.show();
        EXPECT_EQ(group->isVisible(), !c.launched.empty());
        if (c.launched.empty()) {
            EXPECT_FALSE(group->ChosenCommand().has_value());
            continue;
        }
        EXPECT_TRUE(launches.empty());  // nothing starts unasked
        group->OpenButton().setFocus();
        // Space on the focused button and a direct click must each launch once, which gives
        // exactly two launches holding the same command.
        QTest::keyClick(&group->OpenButton(), Qt::Key_Space);
        group->OpenButton().click();
        ASSERT_EQ(launches.size(), 2u);
        EXPECT_EQ(launches[0], c.launched);
        EXPECT_EQ(launches[1], c.launched);
    }
}

TEST(PointerSettingsGroup, CaptionsFollowTheLanguage) {
    WindowRun run;
    const ui::UiTexts& texts = run.Window().Texts();
    PointerSettingsGroup group(
        texts, SkinFolder(run), "GNOME", [](std::string_view) { return true; },
        [](const PointerSettingsGroup::Command&) {});
    // Both languages are visited, so a caption that never updates fails on at least one pass.
    for (const int lcid : {2052, 1033}) {
        SCOPED_TRACE(lcid);
        run.Session().Controller().ChooseLanguage(lcid);
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(group.title(), texts.Text(535));
        EXPECT_EQ(group.OpenButton().text(), texts.Text(536));
        EXPECT_TRUE(group.OpenButton().accessibleName().contains(texts.Text(535)));
        EXPECT_TRUE(group.OpenButton().accessibleName().contains(texts.Text(536)));
    }
}

}  // namespace
}  // namespace mousedeck::test
