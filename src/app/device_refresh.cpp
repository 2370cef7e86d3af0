/*
 * Runs the device worker's reactions to a start or arrival, a removal, a card choice and a
 * reconnect report; each ends in a read-back through DeviceReadBack. AfterConnect and AfterRemoval
 * first wait, mark the mouse offline and let discovery select an interface, and a negative kind
 * stops them before any profile work. Every read-back that succeeds goes through ReadAndShow: the
 * registered hook runs, then the device pages and then the information page are redrawn.
 */
#include "app/device_refresh.h"

#include <string>
#include <thread>

#include "app/controller_state.h"
#include "app/task_code.h"
#include "devices/discovery/device_discovery.h"
#include "hid/task_worker.h"

namespace mousedeck::app {
namespace {

// Traced on every failed read-back; the connect and removal paths append the selected kind.
constexpr std::string_view kReadFailed = "获取鼠标数据异常";

}  // namespace

DeviceRefresh::DeviceRefresh(const AppContext& context, PageRefresher& pages)
    : context_(context), pages_(pages), read_back_(context) {}

TaskOutcome DeviceRefresh::FindAndRead(std::chrono::milliseconds delay) {
    context_.discovery.RebuildAndEnumerate();
    return AfterConnect(delay);
}

bool DeviceRefresh::ReadAndShow(ReadBackKind kind) {
    // A failed read skips the hook and the redraw, so the pages keep the stored settings drawn
    // before the call.
    if (!read_back_.Read(kind)) {
        return false;
    }
    if (after_read_back_) {
        after_read_back_();
    }
    pages_.RefreshDevicePages();
    context_.view.RefreshPage(Page::kInformation);
    return true;
}

TaskOutcome DeviceRefresh::AfterConnect(std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
    // Cleared before selection; the read-back's identity refresh sets the online state again.
    context_.state.SetOnline(false);
    const int kind = context_.discovery.RefreshAndSelect();
    if (kind < 0) {
        return TaskOutcome::kNothingSent;
    }
    pages_.EnsureProfiles();
    pages_.RefreshDevicePages();
    if (!ReadAndShow(ReadBackKind::kFull)) {
        context_.Trace(std::string(kReadFailed) + ", 当前模式: " + std::to_string(kind));
        return TaskOutcome::kNotAcknowledged;
    }
    // The firmware check runs only after a read that reached the mouse.
    context_.runner.RunNow(app::kTaskCheckFirmware);
    return TaskOutcome::kAcknowledged;
}

TaskOutcome DeviceRefresh::AfterRemoval() {
    std::this_thread::sleep_for(context_.timings.removal_settle);
    context_.state.SetOnline(false);
    const int kind = context_.discovery.RefreshAndSelect();
    if (kind < 0) {
        return TaskOutcome::kNothingSent;
    }
    // The product left may be another one, whose database was just opened:
    // its profiles must exist and its active one become current before the
    // read-back stores into it.
    pages_.EnsureProfiles();
    if (!ReadAndShow(ReadBackKind::kFull)) {
        context_.Trace(std::string(kReadFailed) + ", 当前模式: " + std::to_string(kind));
        return TaskOutcome::kNotAcknowledged;
    }
    return TaskOutcome::kAcknowledged;
}

// Unlike AfterConnect there is no wait and no new selection: the read-back uses whatever interface
// is selected now.
TaskOutcome DeviceRefresh::AfterSelection() {
    pages_.EnsureProfiles();
    pages_.RefreshDevicePages();
    if (!ReadAndShow(ReadBackKind::kFull)) {
        context_.Trace(kReadFailed);
        return TaskOutcome::kNotAcknowledged;
    }
    return TaskOutcome::kAcknowledged;
}

// Returns nothing, so a failure here is only traced.
void DeviceRefresh::AfterReconnect() {
    pages_.RefreshDevicePages();
    if (!ReadAndShow(ReadBackKind::kAfterReconnect)) {
        context_.Trace(kReadFailed);
    }
}

}  // namespace mousedeck::app
