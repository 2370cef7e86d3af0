#include <gtest/gtest.h>

#include "app/session.h"
#include "sim/simulated_mouse.h"
#include "ui/shell/device_card.h"
#include "ui/shell/device_cards_view.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/header_bar.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using View = ui::MainWindow::View;

// Cable and receiver in: the cards show both products, the simulated one
// present in both modes, and the caption says how the mouse is reached.
TEST(WindowViews, StartShowsTheCardsWithTheCaption) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    EXPECT_EQ(window.CurrentView(), View::kCards);
    ui::DeviceCard* simulated = window.Cards().Card(101);
    ui::DeviceCard* other = window.Cards().Card(102);
    ASSERT_NE(simulated, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(simulated->Present());
    EXPECT_FALSE(other->Present());
    EXPECT_EQ(window.Header().Caption(), 51);
}

// Unplugging both leaves no device; plugging the receiver back lists the
// cards again; choosing the card opens the pages on the buttons tab.
TEST(WindowViews, UnplugAndReplugSwitchTheViews) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    run.Mouse().PlugCable(false);
    run.Mouse().PlugReceiver(false);
    ASSERT_TRUE(WaitFor([&] { return window.CurrentView() == View::kNoDevice; }));
    EXPECT_EQ(window.Header().Caption(), 50);
    run.Mouse().PlugReceiver(true);
    ASSERT_TRUE(WaitFor([&] { return window.CurrentView() == View::kCards; }));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(window.Header().Caption(), 52);
    run.Session().Controller().ChooseDeviceCard(101);
    ASSERT_TRUE(WaitFor([&] { return window.CurrentView() == View::kPages; }));
    EXPECT_EQ(window.Pages().CurrentTab(), ui::DevicePages::kButtonsTab);
}

}  // namespace
}  // namespace mousedeck::test
