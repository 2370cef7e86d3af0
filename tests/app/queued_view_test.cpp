/*
 * Tests the adapters that carry view and update-observer calls from other threads to the UI
 * thread. A call made off the UI thread is wrapped in a closure and posted; it reaches the target
 * only when the queue runs. Questions are never posted: off the UI thread they return the negative
 * answer at once and are counted as unanswered. A hand-run queue stands in for the UI loop, and a
 * recorder turns each call into a text line. Tests compare what reached the target and when.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/queued_update_observer.h"
#include "app/queued_view.h"
#include "every_call_recorder.h"

namespace mousedeck::app::test {
namespace {

using Lines = std::vector<std::string>;

// A text long enough to live on the heap: a posted call that kept a
// reference to it instead of a copy reads freed memory (AddressSanitizer).
std::string T(const std::string& text) {
    return text + std::string(32, '~');
}

// The UI thread's queue, run by hand.
struct ManualQueue {
    std::vector<std::function<void()>> closures;

    // Each posted closure is only appended; nothing runs until Run.
    UiPost Post() {
        return [this](std::function<void()> closure) { closures.push_back(std::move(closure)); };
    }
    void Run() {
        // Moving the list out first means closures posted while running wait for the next Run.
        // clear() puts the moved-from vector back into a known empty state.
        auto queued = std::move(closures);
        closures.clear();
        for (auto& closure : queued) {
            closure();
        }
    }
};

// The adapters are told that the UI thread is none, so every call is made
// "off the UI thread" and must be posted.
class QueuedViewTest : public ::testing::Test {
protected:
    ManualQueue queue;
    EveryCallRecorder target;
    // Both adapters post into the same queue, so closures from the view and the observer run in
    // call order.
    QueuedView view{target, queue.Post(), std::thread::id()};
    QueuedUpdateObserver observer{target, queue.Post(), std::thread::id()};
};

struct CallCase {
    std::function<void(UserView&, update::UpdateObserver&)> call;
    std::string line;
};

// Every void call of both interfaces, with arguments that tell them apart.
const std::vector<CallCase>& EveryVoidCall() {
    using O = update::UpdateObserver;
    // Expected lines print numbers in decimal and bools as 1 or 0. ShowCardVersion's 0x0123
    // becomes 291, ShowUnsupportedDevice's 0x1234 and 0xABCD become 4660 and 43981, and
    // Page::kLighting prints as 4.
    static const std::vector<CallCase> cases = {
        {[](UserView& v, O&) { v.ClearDeviceCards(); }, "ClearDeviceCards"},
        {[](UserView& v, O&) { v.AddDeviceCard(T("W1"), 101, T("w1.png")); },
         "AddDeviceCard " + T("W1") + " 101 " + T("w1.png")},
        {[](UserView& v, O&) { v.ShowTitleCaption(T("v")); }, "ShowTitleCaption " + T("v")},
        {[](UserView& v, O&) { v.ShowMousePicture(T("m")); }, "ShowMousePicture " + T("m")},
        {[](UserView& v, O&) { v.ShowLightingTab(false); }, "ShowLightingTab 0"},
        {[](UserView& v, O&) {
             v.ShowPageOptions({true, false, true, false});
         },
         "ShowPageOptions 1 0 1 0"},
        {[](UserView& v, O&) {
             // The line gives the button count, then each key value followed by a comma, so
             // buttons 3 and 5 read "2 3,5,".
             v.ShowButtons({{.key_value = 3}, {.key_value = 5}});
         },
         "ShowButtons 2 3,5,"},
        {[](UserView& v, O&) { v.ShowAllCardsAbsent(); }, "ShowAllCardsAbsent"},
        {[](UserView& v, O&) { v.ShowCardState(101, 1, 2); }, "ShowCardState 101 1 2"},
        {[](UserView& v, O&) { v.ShowCardVersion(102, 0, 0x0123); }, "ShowCardVersion 102 0 291"},
        {[](UserView& v, O&) { v.ShowCardBattery(101, 7, 200); }, "ShowCardBattery 101 7 200"},
        {[](UserView& v, O&) { v.ShowSelectedCard(102); }, "ShowSelectedCard 102"},
        {[](UserView& v, O&) { v.ShowConnectionCaption(52); }, "ShowConnectionCaption 52"},
        {[](UserView& v, O&) { v.ShowNoDeviceView(); }, "ShowNoDeviceView"},
        {[](UserView& v, O&) { v.ShowDeviceList(); }, "ShowDeviceList"},
        {[](UserView& v, O&) { v.ShowDevicePages(); }, "ShowDevicePages"},
        {[](UserView& v, O&) { v.HideSettingsPage(); }, "HideSettingsPage"},
        {[](UserView& v, O&) { v.ShowMessage(57, 56); }, "ShowMessage 57 56"},
        {[](UserView& v, O&) { v.ClosePopups(); }, "ClosePopups"},
        {[](UserView& v, O&) { v.ShowUnsupportedDevice(0x1234, 0xABCD); },
         "ShowUnsupportedDevice 4660 43981"},
        {[](UserView& v, O&) { v.OnDatabaseReplaced(T("a.db"), T("a.bad")); },
         "OnDatabaseReplaced " + T("a.db") + " " + T("a.bad")},
        {[](UserView& v, O&) { v.ShowProfileName(T("P")); }, "ShowProfileName " + T("P")},
        {[](UserView& v, O&) { v.ShowTextsInLanguage(1033); }, "ShowTextsInLanguage 1033"},
        {[](UserView& v, O&) { v.RefreshPage(Page::kLighting); }, "RefreshPage 4"},
        {[](UserView& v, O&) { v.ShowBattery(13, 100); }, "ShowBattery 13 100"},
        {[](UserView& v, O&) { v.ShowDpiLimits(protocol::LimitsOf(150)); },
         "ShowDpiLimits 100 38000 640 2 100 32000"},
        {[](UserView& v, O&) { v.ShowDpiStageCount(5); }, "ShowDpiStageCount 5"},
        {[](UserView& v, O&) { v.ShowDpiStage(2, 1600); }, "ShowDpiStage 2 1600"},
        {[](UserView& v, O&) { v.ShowDpiPopup(800); }, "ShowDpiPopup 800"},
        {[](UserView& v, O&) { v.ShowSaveWait(); }, "ShowSaveWait"},
        {[](UserView& v, O&) { v.ShowDeviceConnected(101, 1); }, "ShowDeviceConnected 101 1"},
        {[](UserView& v, O&) { v.ShowDeviceLost(101); }, "ShowDeviceLost 101"},
        {[](UserView& v, O&) {
             // The outcome prints as its numeric value, 1 for kNotAcknowledged.
             v.OnTaskFinished({9, TaskOutcome::kNotAcknowledged});
         },
         "OnTaskFinished 9 1"},
        {[](UserView&, O& o) { o.ShowAppUpdateStatus(T("s")); }, "ShowAppUpdateStatus " + T("s")},
        {[](UserView&, O& o) { o.EnableAppUpdateButton(true); }, "EnableAppUpdateButton 1"},
        {[](UserView&, O& o) { o.OfferAppUpdate(T("2.0")); }, "OfferAppUpdate " + T("2.0")},
        {[](UserView&, O& o) { o.ShowUpdateNotice(T("t"), T("m")); },
         "ShowUpdateNotice " + T("t") + " " + T("m")},
        {[](UserView&, O& o) { o.OpenAppDownloadDialog(); }, "OpenAppDownloadDialog"},
        {[](UserView&, O& o) { o.ShowAppDownloadProgress(42, T("d")); },
         "ShowAppDownloadProgress 42 " + T("d")},
        {[](UserView&, O& o) { o.EndForInstaller(); }, "EndForInstaller"},
        {[](UserView&, O& o) { o.ShowMouseFirmwareCaption(T("mc")); }, "ShowMouseFirmwareCaption " + T("mc")},
        {[](UserView&, O& o) { o.ShowReceiverFirmwareCaption(T("rc")); },
         "ShowReceiverFirmwareCaption " + T("rc")},
        {[](UserView&, O& o) { o.ShowMouseFirmwareStatus(T("ms")); }, "ShowMouseFirmwareStatus " + T("ms")},
        {[](UserView&, O& o) { o.ShowReceiverFirmwareStatus(T("rs")); },
         "ShowReceiverFirmwareStatus " + T("rs")},
        {[](UserView&, O& o) { o.EnableFirmwareButton(false); }, "EnableFirmwareButton 0"},
        {[](UserView&, O& o) { o.EnableReceiverFirmwareButton(true); }, "EnableReceiverFirmwareButton 1"},
        {[](UserView&, O& o) { o.OfferFirmwareUpdate(T("1.5")); }, "OfferFirmwareUpdate " + T("1.5")},
        {[](UserView&, O& o) { o.OpenFirmwareDialog(); }, "OpenFirmwareDialog"},
        {[](UserView&, O& o) { o.ShowFirmwareStep(60, T("f")); }, "ShowFirmwareStep 60 " + T("f")},
        {[](UserView&, O& o) { o.CloseFirmwareDialog(); }, "CloseFirmwareDialog"},
        {[](UserView&, O& o) { o.ShowExitWaitsForFlash(); }, "ShowExitWaitsForFlash"},
    };
    // Built once as a function-local static and returned by reference to each caller.
    return cases;
}

// A call the adapter does not forward would silently do nothing.
TEST_F(QueuedViewTest, EveryVoidCallIsPostedAndReachesTheTargetWhenRun) {
    // For each call, three things hold: nothing reaches the target before the queue runs, exactly
    // one closure is posted, and running it yields exactly the expected line. Clearing the
    // recorder after each call keeps the cases apart.
    for (const CallCase& c : EveryVoidCall()) {
        SCOPED_TRACE(c.line);
        c.call(view, observer);
        EXPECT_TRUE(target.calls.empty()) << "ran on the calling thread";
        EXPECT_EQ(queue.closures.size(), 1u);
        queue.Run();
        EXPECT_EQ(target.Lines(), Lines{c.line});
        target.calls.clear();
    }
}

TEST_F(QueuedViewTest, ArgumentsPassedByReferenceAreCopiedBeforePosting) {
    std::string name = T("W1");
    std::vector<devices::DescriptionButton> buttons{{.key_value = 1}, {.key_value = 2}};
    // name is passed by reference, then reassigned and buttons cleared, all before the queue runs.
    // The recorded lines still show the original values, so the closures hold copies.
    view.AddDeviceCard(name, 101, name);
    view.ShowButtons(buttons);
    observer.ShowFirmwareStep(5, name);
    name = "changed";
    buttons.clear();

    queue.Run();
    EXPECT_EQ(target.Lines(), (Lines{"AddDeviceCard " + T("W1") + " 101 " + T("W1"), "ShowButtons 2 1,2,",
                                     "ShowFirmwareStep 5 " + T("W1")}));
}

// Asking would mean waiting for the UI thread, which may itself be waiting
// for the worker: a question off the UI thread gets the safe answer at once.
TEST_F(QueuedViewTest, QuestionsOffTheUiThreadAreNotAskedAndAnswerNo) {
    // Off the UI thread, the message box answers the second button and the update question answers
    // false. Neither posts anything or touches the target, and each adapter counts one unanswered
    // question.
    EXPECT_EQ(view.AskMessageBox(1, 2, MessageButtons::kOkCancel), MessageAnswer::kSecondButton);
    EXPECT_FALSE(observer.AskToInstallUpdate("t", "m"));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(queue.closures.empty());
    EXPECT_EQ(view.Unanswered(), 1u);
    EXPECT_EQ(observer.Unanswered(), 1u);
}

TEST(QueuedViewOnUiThread, CallsAndQuestionsGoStraightToTheTarget) {
    ManualQueue queue;
    EveryCallRecorder target;
    // Built without a thread id, the adapters call straight through on this thread. Nothing is
    // queued, and questions return the target's own answers.
    QueuedView view(target, queue.Post());
    QueuedUpdateObserver observer(target, queue.Post());

    view.ShowSaveWait();
    EXPECT_EQ(view.AskMessageBox(1, 2, MessageButtons::kOkCancel), MessageAnswer::kFirstButton);
    EXPECT_TRUE(observer.AskToInstallUpdate("t", "m"));
    observer.CloseFirmwareDialog();

    EXPECT_TRUE(queue.closures.empty());
    EXPECT_EQ(target.Lines(), (Lines{"ShowSaveWait", "AskMessageBox 1 2 1", "AskToInstallUpdate t m",
                                     "CloseFirmwareDialog"}));
    // Questions answered directly are not counted as unanswered.
    EXPECT_EQ(view.Unanswered() + observer.Unanswered(), 0u);
}

// The front end may destroy its view right after the adapter, with calls
// still in its queue.
TEST(QueuedViewLifetime, CallsStillQueuedWhenTheAdapterGoesDoNothing) {
    ManualQueue queue;
    EveryCallRecorder target;
    auto view = std::make_unique<QueuedView>(target, queue.Post(), std::thread::id());
    auto observer = std::make_unique<QueuedUpdateObserver>(target, queue.Post(), std::thread::id());
    view->ShowDevicePages();
    observer->CloseFirmwareDialog();
    // Destroying the adapters leaves their two closures in the queue; running them afterwards must
    // reach nothing on the target.
    view.reset();
    observer.reset();

    ASSERT_EQ(queue.closures.size(), 2u);
    queue.Run();
    EXPECT_TRUE(target.calls.empty());
}

}  // namespace
}  // namespace mousedeck::app::test
