// The controls of the simulated mouse: what a user does to it and what a
// test asks of it. The transport side of MouseCore is in mouse_core.cpp.
#include "sim/mouse_core.h"

#include <algorithm>

namespace mousedeck::sim {

void MouseCore::SetReplyLatency(std::chrono::microseconds latency) {
    std::lock_guard lock(mutex_);
    latency_ = latency;
}

void MouseCore::AddFault(const FaultRule& rule) {
    std::lock_guard lock(mutex_);
    faults_.Add(rule);
}

void MouseCore::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.Clear();
}

// Like every method here that takes Held, it syncs from the state file first and must end with
// Dispatch, which drops both locks and then runs listeners on any plug events the change queued.
void MouseCore::Plug(int mode, bool plugged) {
    Held lock = HoldAndSync();
    PlugLocked(mode, plugged);
    Dispatch(lock);
}

void MouseCore::SetMousePower(bool on) {
    Held lock = HoldAndSync();
    SetPowerLocked(on);
    Dispatch(lock);
}

// The battery bytes are stored and saved regardless of power; the receiver's command readers get a
// connection notification with them only while the mouse is on.
void MouseCore::SetBattery(uint8_t byte12, uint8_t byte13) {
    Held lock = HoldAndSync();
    state_.battery = {byte12, byte13};
    if (state_.mouse_on) {
        SendToLocked(1, InterfaceRole::kCommand, ConnectionNotification(true, state_.battery),
                     SimClock::now());
    }
    PersistLocked();
    Dispatch(lock);
}

// The stage byte keeps the stage index in the high nibble and the stage count in the low nibble. A
// count of 0 is treated as 1 so the modulo cannot divide by zero. From 0x13 the next index is (1 +
// 1) % 3 = 2, giving 0x23; from 0x23 it wraps to 0x03.
std::optional<uint8_t> MouseCore::PressDpiButton() {
    Held lock = HoldAndSync();
    const bool cable = PluggedLocked(0);
    if (!cable && !state_.mouse_on) {
        Dispatch(lock);
        return std::nullopt;  // switched off and not powered by the cable
    }
    const uint8_t stage = state_.StageByte();
    const int count = std::max(stage & 0x0F, 1);
    const int index = ((stage >> 4) + 1) % count;
    const auto next = static_cast<uint8_t>((index << 4) | count);
    state_.SetStageByte(next);
    PersistLocked();
    // The mouse talks over the cable when it has one, else over the air.
    SendToLocked(cable ? 0 : 1, InterfaceRole::kCommand, DpiNotification(next), SimClock::now());
    Dispatch(lock);
    return next;
}

void MouseCore::SetSensorCode(uint8_t code) {
    Held lock = HoldAndSync();
    state_.sensor_code = code;
    PersistLocked();
    Dispatch(lock);
}

void MouseCore::SetHighestRate(uint8_t rate_byte) {
    Held lock = HoldAndSync();
    state_.highest_rate = rate_byte;
    PersistLocked();
    Dispatch(lock);
}

void MouseCore::FollowStateFile() {
    Held lock = HoldAndSync();
    Dispatch(lock);
}

// The report goes to command-interface readers only; for an unplugged mode it is dropped and false
// is returned.
bool MouseCore::InjectInputReport(int mode, std::span<const uint8_t> report) {
    Held lock = HoldAndSync();
    const bool plugged = PluggedLocked(mode);
    if (plugged) {
        SendToLocked(mode, InterfaceRole::kCommand, std::vector<uint8_t>(report.begin(), report.end()),
                     SimClock::now());
    }
    Dispatch(lock);
    return plugged;
}

// Ids come from a counter and are not handed out again by this code.
int MouseCore::AddPlugListener(PlugListener listener) {
    std::lock_guard lock(mutex_);
    const int id = next_listener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void MouseCore::RemovePlugListener(int id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

// Syncing first means the copy includes changes saved by another process.
MouseState MouseCore::State() {
    Held lock = HoldAndSync();
    MouseState copy = state_;
    Dispatch(lock);
    return copy;
}

// Settings return to factory values while connection flags and power are kept, so no plug events
// are queued; the flashed image is forgotten too.
void MouseCore::ResetState() {
    Held lock = HoldAndSync();
    MouseState fresh = MouseState::Factory(product_);
    fresh.cable_plugged = state_.cable_plugged;
    fresh.receiver_plugged = state_.receiver_plugged;
    fresh.mouse_on = state_.mouse_on;
    state_ = fresh;
    flashed_image_.reset();
    PersistLocked();
    Dispatch(lock);
}

// Reads under the mutex alone, without syncing, so it reflects only flashes taken by this process.
std::optional<std::vector<uint8_t>> MouseCore::LastFlashedImage() {
    std::lock_guard lock(mutex_);
    return flashed_image_;
}

uint8_t MouseCore::BootLoaderStatus() {
    std::lock_guard lock(mutex_);
    return boot_.TransferStatus();
}

bool MouseCore::StateSaved() {
    std::lock_guard lock(mutex_);
    return state_saved_;
}

}  // namespace mousedeck::sim
