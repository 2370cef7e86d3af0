/*
 * Drives hot-plug discovery through a real TaskWorker thread. Plug events from the simulated mouse
 * arrive on the test thread and reach UpdateUSBDevice on a second DeviceDiscovery. That
 * discovery's task sink pushes task codes to the worker and switches its polling. The worker runs
 * the arrival and removal routines, which rebuild and reselect. The test then polls the fixture
 * view until the expected caption shows with nothing left queued.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/task_code.h"
#include "devices/discovery/sim_hotplug_source.h"
#include "discovery_fixture.h"
#include "hid/task_worker.h"

namespace mousedeck::discovery::test {
namespace {

using namespace std::chrono_literals;

// Hot-plug through the real device worker: plug events arrive on the test
// thread, tasks run on the worker, the view hears from both.
class HotplugWorkerTest : public DiscoveryFixture {
protected:
    // Nothing is plugged, so the first find-and-read has to end on the no-device caption.
    HotplugWorkerTest() {
        UnplugAll();
        const DiscoveryContext c = Context();
        // Copies the fixture's context except the task sink: codes go to the worker queue, and
        // polling is switched on the worker rather than recorded by the fixture.
        own = std::make_unique<DeviceDiscovery>(
            DiscoveryContext{c.catalogue, c.folders, c.data_folder, manager, c.settings, c.database,
                             c.description_view, c.view,
                             TaskSink{[this](DeviceTask task) { worker.Push(app::CodeOf(task)); },
                                      [this](bool on) { worker.SetPolling(on); }}},
            own_state);
        // The startup find-and-read and each arrival share one routine: rebuild the interface
        // list, then refresh and select, the same order the single-threaded test uses.
        const auto arrival = [this] {
            own->RebuildAndEnumerate();
            own->RefreshAndSelect();
        };
        worker.SetRoutine(app::kTaskFindAndRead, arrival);
        worker.SetRoutine(app::kTaskDeviceArrived, arrival);
        worker.SetRoutine(app::kTaskDeviceRemoved, [this] { own->RefreshAndSelect(); });
        // While polling is on, the idle worker calls this to read pending reports. Each report is
        // read into a local buffer and dropped.
        worker.SetNotificationRoutine([this] {
            std::array<uint8_t, 65> buffer{};
            int type = 0;
            manager.ReadNotification(buffer, type);
        });
        worker.Start();
    }
    // The source goes first so that no plug event can push a code while the worker is stopping.
    ~HotplugWorkerTest() override {
        source.reset();
        worker.Stop();
    }

    // Checks every millisecond, up to 5000 times. It needs both the caption and an empty queue, so
    // a caption set while later tasks are still queued does not count.
    bool WaitForCaption(int text) {
        const std::string wanted = "Caption " + std::to_string(text);
        for (int i = 0; i < 5000; ++i) {
            if (view.Last("Caption") == wanted && worker.QueuedCount() == 0) {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    DiscoveryState own_state;
    std::unique_ptr<DeviceDiscovery> own;
    hid::TaskWorker worker{&manager};
    std::unique_ptr<SimHotplugSource> source;
};

TEST_F(HotplugWorkerTest, PluggedMouseIsSelectedAndUnpluggedMouseLeaves) {
    // The first scan must finish, with polling off, before the source exists.
    worker.Push(app::kTaskFindAndRead);
    ASSERT_TRUE(WaitForCaption(kCaptionNoDevice));
    EXPECT_FALSE(worker.Polling());
    // The source is attached only now, so its events reach a discovery that has already enumerated
    // once.
    source = std::make_unique<SimHotplugSource>(
        Mouse(kW1), [this](const HotplugEvent& event) { own->UpdateUSBDevice(event); });

    const auto plugged = std::chrono::steady_clock::now();
    Mouse(kW1).PlugReceiver(true);
    ASSERT_TRUE(WaitForCaption(kCaptionReceiver));
    // Records the time from plug to caption, in microseconds, in the test's report.
    RecordProperty("plug_to_caption_us",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - plugged)
                                        .count()));
    EXPECT_TRUE(worker.Polling());
    EXPECT_TRUE(own_state.DeviceConnected());
    EXPECT_EQ(own_state.CurrentDeviceType(), kW1);
    EXPECT_EQ(view.Last("SelectedCard"), "SelectedCard 101");

    // With the receiver already in, adding the cable switches the caption to wired.
    Mouse(kW1).PlugCable(true);
    ASSERT_TRUE(WaitForCaption(kCaptionWired));

    // Both are unplugged back to back, and only the final state is awaited, however the queued
    // removals interleave.
    Mouse(kW1).PlugCable(false);
    Mouse(kW1).PlugReceiver(false);
    ASSERT_TRUE(WaitForCaption(kCaptionNoDevice));
    EXPECT_FALSE(worker.Polling());
    EXPECT_FALSE(own_state.DeviceConnected());
}

}  // namespace
}  // namespace mousedeck::discovery::test
