#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <QTest>

#include "app/session.h"
#include "app/simulation.h"
#include "sim/simulated_mouse.h"
#include "ui/shell/device_card.h"
#include "ui/shell/device_cards_view.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/simulation_follower.h"
#include "ui/shell/ui_texts.h"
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

// From the keyboard: Enter on the focused card opens its pages, as a click.
TEST(WindowViews, EnterOnAFocusedCardOpensThePages) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    window.show();
    ui::DeviceCard* card = window.Cards().Card(101);
    ASSERT_NE(card, nullptr);
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return window.CurrentView() == View::kPages; }));
}

// Behind the receiver alone, switching the mouse off marks the card's
// receiver line offline and leaves the pages; switching it on brings the
// mouse back on the card and in the caption.
TEST(WindowViews, ReceiverMouseOffAndOnShowOnTheCard) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    run.Mouse().PlugCable(false);
    ASSERT_TRUE(WaitFor([&] { return window.Header().Caption() == 52; }));
    ASSERT_TRUE(run.Settle());
    ui::DeviceCard* card = window.Cards().Card(101);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Present());

    run.Mouse().SetMousePower(false);
    ASSERT_TRUE(WaitFor([&] { return !card->Present(); })) << "the card still shows the mouse";
    EXPECT_NE(window.CurrentView(), View::kPages);

    run.Mouse().SetMousePower(true);
    ASSERT_TRUE(WaitFor([&] { return card->Present(); }));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(window.Header().Caption(), 52);
}

// The card of a product that is not connected cannot be opened: the box
// says the mouse is not identified (title 57, message 56) and the view stays.
TEST(WindowViews, ChoosingAnUnidentifiedCardShowsTheBox) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    QString title;
    QStringList lines;
    WhenDialogOpens([&](QWidget& dialog) {
        title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            lines << label->text();
        }
        dialog.close();
    });
    window.Cards().Card(102)->click();
    ASSERT_TRUE(WaitFor([&] { return !title.isEmpty(); }));
    EXPECT_EQ(title, window.Texts().Text(57));
    EXPECT_TRUE(lines.contains(window.Texts().Text(56))) << lines.join(" | ").toStdString();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(window.CurrentView(), View::kCards);
}

// Another process playing the mouse (mousedeckctl sim ...) changes the
// state file; the window follows without talking to the mouse first.
TEST(WindowViews, FollowsAnotherProcessPlayingTheMouse) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    ui::SimulationFollower follower(*run.Session().Simulated());
    sim::SimOptions options;
    options.state_path = run.Session().Simulated()->StatePath();
    ASSERT_FALSE(options.state_path.empty());
    sim::SimulatedMouse elsewhere(run.Mouse().product(), options);
    elsewhere.PlugCable(false);
    elsewhere.PlugReceiver(false);
    EXPECT_TRUE(WaitFor([&] { return window.CurrentView() == View::kNoDevice; }));
    elsewhere.PlugReceiver(true);
    EXPECT_TRUE(WaitFor([&] { return window.CurrentView() == View::kCards; }));
}

}  // namespace
}  // namespace mousedeck::test
