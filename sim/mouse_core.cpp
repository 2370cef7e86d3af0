/*
 * Implements the host-facing side of the simulated mouse: listing the endpoints of each plugged
 * mode, opening channels on them, answering host writes on the command and boot-loader interfaces,
 * and pushing input reports to open readers. Most entry points take Held through HoldAndSync,
 * which locks the mutex and the state file and first merges what another process saved. They end
 * with Dispatch, which drops both locks and then runs plug listeners on queued events. State
 * changes pass through PlugLocked, SetPowerLocked and SendToLocked, which queue plug events,
 * record sent command reports, owe undelivered ones and save the state file; syncing_ keeps
 * replayed changes from being recorded or saved again.
 */
#include "sim/mouse_core.h"

#include "sim/interface_layout.h"

#include <algorithm>

namespace mousedeck::sim {
// The file lock is held while loading. Saved state is used only for the same device id, and a plug
// flag is kept only when the product has that mode; otherwise the mouse starts from factory state
// and saves it at once.
MouseCore::MouseCore(SimProduct product, SimOptions options)
    : product_(std::move(product)),
      options_(std::move(options)),
      unit_(options_.unit > 0 ? options_.unit : NextUnit()),
      log_(options_.log_path),
      state_file_(options_.state_path),
      commands_(product_),
      latency_(options_.reply_latency) {
    const StateFile::Lock file = state_file_.Hold();
    const auto saved = state_file_.Load();
    if (saved && saved->device_id == product_.device_id) {
        state_ = *saved;
        state_.cable_plugged = state_.cable_plugged && product_.ModeOf(0) != nullptr;
        state_.receiver_plugged = state_.receiver_plugged && product_.ModeOf(1) != nullptr;
        // What was sent before this process came is not news to it; what
        // nobody received waits as owed.
        seen_serial_ = state_.LastSerial();
    } else {
        state_ = MouseState::Factory(product_);
        PersistLocked();
    }
}

MouseCore::~MouseCore() = default;

// Mode 0 is the cable and mode 1 the receiver; any other mode counts as unplugged.
bool MouseCore::PluggedLocked(int mode) const {
    return mode == 0 ? state_.cable_plugged : mode == 1 && state_.receiver_plugged;
}

// Cable endpoints carry state_.firmware and receiver endpoints state_.receiver_firmware, and a
// mode the product lacks has none. Plug state is not checked here, so PlugLocked can list
// endpoints on both sides of a change.
std::vector<Endpoint> MouseCore::EndpointsOfMode(int mode) const {
    const SimMode* m = product_.ModeOf(mode);
    if (m == nullptr) {
        return {};
    }
    return InterfacesOf(*m, unit_, mode == 0 ? state_.firmware : state_.receiver_firmware);
}

// Cable endpoints come before receiver endpoints, and only plugged modes contribute.
std::vector<Endpoint> MouseCore::EndpointsLocked() const {
    std::vector<Endpoint> all;
    for (const int mode : {0, 1}) {
        if (PluggedLocked(mode)) {
            auto endpoints = EndpointsOfMode(mode);
            all.insert(all.end(), endpoints.begin(), endpoints.end());
        }
    }
    return all;
}

// A zero vendor or product id matches any.
std::vector<hid::HidDeviceInfo> MouseCore::Enumerate(uint16_t vendor_id, uint16_t product_id) {
    Held lock = HoldAndSync();
    std::vector<hid::HidDeviceInfo> found;
    for (const auto& e : EndpointsLocked()) {
        if ((vendor_id == 0 || e.info.vendor_id == vendor_id) &&
            (product_id == 0 || e.info.product_id == product_id)) {
            found.push_back(e.info);
        }
    }
    Dispatch(lock);
    return found;
}

// Opens the first plugged endpoint whose path matches and returns null when none does, leaving
// *endpoint untouched. Opening a command interface hands any reports owed on that mode to the new
// reader, and the state is saved when something was handed over.
std::shared_ptr<ReportChannel> MouseCore::Open(const std::string& path, Endpoint* endpoint) {
    Held lock = HoldAndSync();
    std::shared_ptr<ReportChannel> channel;
    for (const auto& e : EndpointsLocked()) {
        if (e.info.path == path) {
            channel = std::make_shared<ReportChannel>();
            channels_.emplace_back(e, channel);
            *endpoint = e;
            if (e.role == InterfaceRole::kCommand && DeliverOwedLocked(e.mode)) {
                PersistLocked();
            }
            break;
        }
    }
    Dispatch(lock);
    return channel;
}

// Uses the mutex alone: there is no sync, no file lock and no events to dispatch.
void MouseCore::Close(const std::shared_ptr<ReportChannel>& channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(channels_, [&](const auto& entry) { return entry.second == channel; });
}

// The write is logged before any lock is taken. A channel marked gone by an unplug returns -1, as
// does the pointer interface. The keyboard interface accepts up to two bytes and returns their
// count.
int MouseCore::Write(const Endpoint& endpoint, const std::shared_ptr<ReportChannel>& channel,
                     std::span<const uint8_t> report) {
    log_.HostWrote(report);
    Held lock = HoldAndSync();
    int result = -1;
    if (!channel->Gone()) {
        switch (endpoint.role) {
            case InterfaceRole::kPointer:
                break;  // no output report
            case InterfaceRole::kKeyboard:
                // The LED output report: one byte after the report id.
                result = report.size() <= 2 ? static_cast<int>(report.size()) : -1;
                break;
            case InterfaceRole::kCommand:
                result = WriteCommandLocked(endpoint, report);
                break;
            case InterfaceRole::kBootLoader:
                result = WriteBootLocked(endpoint, report);
                break;
        }
    }
    Dispatch(lock);
    return result;
}

// Returns a value to end the write with, or nullopt to let the normal reply go ahead. A
// short-reply fault only trims answer_length, clamped to at least 1 and at most its old value, so
// a short_length of 0 gives 1. Unplug, NAK and garbage still return written, so the host sees its
// write succeed.
std::optional<int> MouseCore::FaultLocked(FaultTarget target, const Endpoint& endpoint, int written,
                                          std::span<const uint8_t> refusal, SimClock::time_point due,
                                          std::size_t& answer_length) {
    const auto fault = faults_.Next(target);
    if (!fault) {
        return std::nullopt;
    }
    switch (fault->kind) {
        case FaultKind::kWriteFailure:
            return -1;
        case FaultKind::kNoReply:
            return written;
        case FaultKind::kUnplug:
            PlugLocked(endpoint.mode, false);
            return written;
        case FaultKind::kNak:
            ReplyLocked(endpoint, refusal, due);
            return written;
        case FaultKind::kGarbage:
            ReplyLocked(endpoint, NoiseLocked(refusal[0]), due);
            return written;
        case FaultKind::kShortReply:
            answer_length =
                static_cast<std::size_t>(std::clamp(fault->short_length, 1, static_cast<int>(answer_length)));
            return std::nullopt;
    }
    return std::nullopt;
}

// The report is copied into a zeroed frame, so a short write is padded with zeros, and the refusal
// echoes the command byte frame[1]. Reply and refusal are both due latency_ from now. Commands on
// mode 1 are handled as arriving through the receiver, and the state is saved only when the
// command changed it.
int MouseCore::WriteCommandLocked(const Endpoint& endpoint, std::span<const uint8_t> report) {
    // The command interface has one unnumbered output report of 64 bytes.
    if (report.empty() || report.size() > kOutputReportSize || report[0] != 0x00) {
        return -1;
    }
    OutputReport frame{};
    std::copy(report.begin(), report.end(), frame.begin());
    const int written = static_cast<int>(report.size());
    const auto due = SimClock::now() + latency_;
    InputReport refusal{};
    refusal[0] = frame[1];
    refusal[1] = kStatusRejected;
    std::size_t reply_length = kInputReportSize;
    if (const auto result =
            FaultLocked(FaultTarget::kCommands, endpoint, written, refusal, due, reply_length)) {
        return *result;
    }
    const auto outcome = commands_.Handle(frame, state_, endpoint.mode == 1);
    if (outcome.state_changed) {
        PersistLocked();
    }
    ReplyLocked(endpoint, std::span<const uint8_t>(outcome.reply).first(reply_length), due);
    return written;
}

// Through the receiver, the boot loader is reached only while the mouse is on, and the refusal is
// 0xFF apart from id and status. The answer is queued before a finished image is applied. Applying
// it takes the firmware release from the image, keeps the image for LastFlashedImage, saves the
// state and, if enabled, reboots the mouse.
int MouseCore::WriteBootLocked(const Endpoint& endpoint, std::span<const uint8_t> report) {
    if (report.empty() || report.size() > kBootReportSize || report[0] != kBootReportId) {
        return -1;
    }
    if (endpoint.mode == 1 && !state_.mouse_on) {
        return -1;  // the receiver has no mouse to pass the report to
    }
    BootReport boot{};
    std::copy(report.begin(), report.end(), boot.begin());
    const int written = static_cast<int>(report.size());
    const auto due = SimClock::now() + latency_;
    BootReport refusal{};
    refusal.fill(0xFF);
    refusal[0] = kBootReportId;
    refusal[1] = kStatusRejected;
    std::size_t answer_length = kBootReportSize;
    if (const auto result =
            FaultLocked(FaultTarget::kBootLoader, endpoint, written, refusal, due, answer_length)) {
        return *result;
    }
    auto outcome = boot_.Take(boot);
    ReplyLocked(endpoint, std::span<const uint8_t>(outcome.answer).first(answer_length), due);
    if (outcome.image) {
        state_.firmware = ReleaseFromImage(*outcome.image, state_.firmware);
        flashed_image_ = std::move(outcome.image);
        PersistLocked();
        if (options_.reboot_after_upgrade) {
            RebootLocked();
        }
    }
    return written;
}

// A cable connection is dropped and restored, which queues removal then arrival events and closes
// its open channels. Through the receiver, the mouse, when on, sends a disconnect and then a
// connect notification, both due now.
void MouseCore::RebootLocked() {
    if (PluggedLocked(0)) {
        PlugLocked(0, false);
        PlugLocked(0, true);
    }
    if (PluggedLocked(1) && state_.mouse_on) {
        const auto now = SimClock::now();
        SendToLocked(1, InterfaceRole::kCommand, ConnectionNotification(false, state_.battery), now);
        SendToLocked(1, InterfaceRole::kCommand, ConnectionNotification(true, state_.battery), now);
    }
}

std::vector<uint8_t> MouseCore::NoiseLocked(uint8_t first) {
    std::vector<uint8_t> noise(kInputReportSize);
    for (auto& b : noise) {
        // Each byte advances noise_seed_ by one xorshift step and takes bits 24 to 31, so the
        // sequence carries on across calls.
        noise_seed_ ^= noise_seed_ << 13;
        noise_seed_ ^= noise_seed_ >> 17;
        noise_seed_ ^= noise_seed_ << 5;
        b = static_cast<uint8_t>(noise_seed_ >> 24);
    }
    // Byte 0 echoes the request so the noise is never read as a
    // notification, and byte 1 is never the success mark.
    noise[0] = first;
    if (noise[1] == 0) {
        noise[1] = 0xA5;
    }
    return noise;
}

// Readers are matched by path, so every channel open on the written interface gets the reply, not
// only the one that wrote.
void MouseCore::ReplyLocked(const Endpoint& endpoint, std::span<const uint8_t> report,
                            SimClock::time_point due) {
    // hidraw hands every input report to each open reader of the interface.
    for (const auto& [e, channel] : channels_) {
        if (e.info.path == endpoint.info.path) {
            channel->Push(std::vector<uint8_t>(report.begin(), report.end()), due);
        }
    }
}

// Returns whether any open reader of that mode and role got the report.
bool MouseCore::PushToReadersLocked(int mode, InterfaceRole role, const std::vector<uint8_t>& report,
                                    SimClock::time_point due) {
    bool delivered = false;
    for (const auto& [e, channel] : channels_) {
        if (e.mode == mode && e.role == role) {
            channel->Push(report, due);
            delivered = true;
        }
    }
    return delivered;
}

void MouseCore::SendToLocked(int mode, InterfaceRole role, std::vector<uint8_t> report,
                             SimClock::time_point due) {
    // After the push, a command report on a plugged mode is recorded with a new serial when the
    // state file is in use. seen_serial_ moves to that serial so DeliverSentLocked here does not
    // replay it. With no reader open, the report is also owed and handed over when one opens.
    const bool delivered = PushToReadersLocked(mode, role, report, due);
    // While syncing, the process that made the change has already recorded
    // what it sent.
    if (syncing_ || !state_file_.Enabled() || role != InterfaceRole::kCommand || !PluggedLocked(mode)) {
        return;
    }
    seen_serial_ = state_.RecordSent(mode, report);
    if (!delivered) {
        state_.Owe(mode, std::move(report));
    }
    PersistLocked();
}

bool MouseCore::DeliverOwedLocked(int mode) {
    // Owed reports are taken only while a command reader of the mode is open and otherwise stay
    // owed. Returns true when something was handed over, so the caller saves.
    const bool listening = std::any_of(channels_.begin(), channels_.end(), [&](const auto& entry) {
        return entry.first.mode == mode && entry.first.role == InterfaceRole::kCommand;
    });
    if (!listening) {
        return false;
    }
    // Already recorded as sent when the mouse sent them: only handed on.
    const auto owed = state_.TakeOwed(mode);
    for (const auto& report : owed) {
        PushToReadersLocked(mode, InterfaceRole::kCommand, report, SimClock::now());
    }
    return !owed.empty();
}

bool MouseCore::DeliverSentLocked() {
    // Replays, in order, reports another process recorded past seen_serial_. seen_serial_ advances
    // even for reports nobody here could take, so each is looked at once. A report counts as
    // received only if it reached a reader here and the state still owes one of the same kind, its
    // first byte.
    bool received = false;
    for (const SentReport& sent : state_.sent) {
        if (sent.serial <= seen_serial_) {
            continue;
        }
        seen_serial_ = sent.serial;
        if (PluggedLocked(sent.mode) &&
            PushToReadersLocked(sent.mode, InterfaceRole::kCommand, sent.bytes, SimClock::now()) &&
            state_.Owes(sent.mode, sent.bytes.front())) {
            state_.Received(sent.mode, sent.bytes);
            received = true;
        }
    }
    return received;
}

bool MouseCore::UnseenSentLocked(int mode, uint8_t kind) const {
    // True when a report of that kind for that mode has been recorded and not yet seen by this
    // process.
    return std::any_of(state_.sent.begin(), state_.sent.end(), [&](const SentReport& sent) {
        return sent.serial > seen_serial_ && sent.mode == mode && !sent.bytes.empty() &&
               sent.bytes.front() == kind;
    });
}

void MouseCore::PlugLocked(int mode, bool plugged) {
    // Unknown modes and unchanged states return at once, so repeating a plug queues no duplicate
    // events.
    if (product_.ModeOf(mode) == nullptr || PluggedLocked(mode) == plugged) {
        return;
    }
    // On removal, the events and the closing of that mode's channels come before the flag changes.
    // Channels are marked gone, so later writes through them return -1.
    if (!plugged) {
        for (auto& e : EndpointsOfMode(mode)) {
            pending_events_.push_back({PlugEvent::Kind::kRemoval, std::move(e.info)});
        }
        std::erase_if(channels_, [&](const auto& entry) {
            if (entry.first.mode != mode) {
                return false;
            }
            entry.second->MarkGone();
            return true;
        });
    }
    (mode == 0 ? state_.cable_plugged : state_.receiver_plugged) = plugged;
    // Arrival events are queued after the flag is set and list the same endpoints.
    if (plugged) {
        for (auto& e : EndpointsOfMode(mode)) {
            pending_events_.push_back({PlugEvent::Kind::kArrival, std::move(e.info)});
        }
    }
    PersistLocked();
}

void MouseCore::SetPowerLocked(bool on, bool notify) {
    // Does nothing when the power is unchanged; notify decides whether the receiver's readers get
    // a connection notification.
    if (state_.mouse_on == on) {
        return;
    }
    state_.mouse_on = on;
    if (notify) {
        SendToLocked(1, InterfaceRole::kCommand, ConnectionNotification(on, state_.battery), SimClock::now());
    }
    PersistLocked();
}

MouseCore::Held MouseCore::HoldAndSync() {
    // Takes the mutex first and then the file lock, then merges the file; every caller must hand
    // the result to Dispatch.
    Held held{std::unique_lock(mutex_), StateFile::Lock()};
    held.file = state_file_.Hold();
    SyncFromDiskLocked();
    return held;
}

void MouseCore::SyncFromDiskLocked() {
    const auto saved = state_file_.LoadIfChanged();
    if (!saved || saved->device_id != product_.device_id) {
        return;
    }
    // Another process changed the mouse: take its settings, then replay its
    // connection changes so this process's handles and listeners see them.
    MouseState next = *saved;
    // Saved settings are taken, but the local connection and power flags are kept. The PlugLocked
    // and SetPowerLocked calls below then see the difference, queue events for this process's
    // listeners and close its channels. syncing_ keeps those calls from recording or saving what
    // the other process already saved.
    next.cable_plugged = state_.cable_plugged;
    next.receiver_plugged = state_.receiver_plugged;
    next.mouse_on = state_.mouse_on;
    state_ = next;
    syncing_ = true;
    PlugLocked(0, saved->cable_plugged);
    PlugLocked(1, saved->receiver_plugged);
    // A connection report the other process sent or owes tells of the
    // change itself; replaying it as well would report it twice.
    SetPowerLocked(saved->mouse_on,
                   !saved->Owes(1, kConnectionNotification) && !UnseenSentLocked(1, kConnectionNotification));
    syncing_ = false;
    // After the replay, reports the other process sent or owed are handed to readers here, and the
    // state is saved only if one was taken.
    const bool sent_took = DeliverSentLocked();
    const bool cable_took = DeliverOwedLocked(0);
    const bool receiver_took = DeliverOwedLocked(1);
    if (sent_took || cable_took || receiver_took) {
        PersistLocked();
    }
}

void MouseCore::PersistLocked() {
    // state_saved_ keeps the result of the last save and is left unchanged while syncing.
    if (!syncing_) {
        state_saved_ = state_file_.Save(state_);
    }
}

void MouseCore::Dispatch(Held& held) {
    // The file lock goes first, then the mutex. Events and a copy of the listeners are taken under
    // the mutex and called after it is released, so a listener can call back into the core, and
    // one removed meanwhile still gets these events.
    held.file = StateFile::Lock();
    std::unique_lock<std::mutex>& lock = held.mutex;
    if (pending_events_.empty()) {
        lock.unlock();
        return;
    }
    auto events = std::move(pending_events_);
    // Clearing makes the moved-from vector empty for the next events.
    pending_events_.clear();
    std::vector<PlugListener> listeners;
    for (const auto& [id, listener] : listeners_) {
        listeners.push_back(listener);
    }
    lock.unlock();
    for (const auto& event : events) {
        for (const auto& listener : listeners) {
            listener(event);
        }
    }
}

}  // namespace mousedeck::sim
