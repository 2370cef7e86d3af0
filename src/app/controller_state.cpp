/*
 * Thread-shared controller state behind one mutex. Each getter locks and returns a copy, so the
 * user-interface, worker and hot-plug threads never see a half-written value. Partial setters such
 * as SetOnline or SetShownCount change one field under the same lock and leave the rest of the
 * struct intact.
 */
#include "app/controller_state.h"

#include <algorithm>
#include <utility>

namespace mousedeck::app {

int ControllerState::CurrentProfile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

void ControllerState::SetCurrentProfile(int profile) {
    std::lock_guard lock(mutex_);
    profile_ = profile;
}

int ControllerState::CurrentEffect() const {
    std::lock_guard lock(mutex_);
    return effect_;
}

void ControllerState::SetCurrentEffect(int effect) {
    std::lock_guard lock(mutex_);
    effect_ = effect;
}

ControllerState::MouseIdentity ControllerState::Identity() const {
    std::lock_guard lock(mutex_);
    return identity_;
}

void ControllerState::SetIdentity(const MouseIdentity& identity) {
    std::lock_guard lock(mutex_);
    identity_ = identity;
}

void ControllerState::SetOnline(bool online) {
    std::lock_guard lock(mutex_);
    identity_.online = online;
}

ControllerState::ShownStages ControllerState::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void ControllerState::SetShown(ShownStages shown) {
    std::lock_guard lock(mutex_);
    shown_ = shown;
}

void ControllerState::SetShownCount(int count) {
    std::lock_guard lock(mutex_);
    shown_.count = count;
}

void ControllerState::SetShownIndex(int index) {
    std::lock_guard lock(mutex_);
    shown_.index = index;
}

bool ControllerState::AddReadBack(int device_type) {
    std::lock_guard lock(mutex_);
    // insert().second is true only on the first insertion. A second call for the same type returns
    // false, and the caller skips the settings read.
    return read_back_.insert(device_type).second;
}

bool ControllerState::WasReadBack(int device_type) const {
    std::lock_guard lock(mutex_);
    return read_back_.contains(device_type);
}

void ControllerState::ClearReadBack() {
    std::lock_guard lock(mutex_);
    read_back_.clear();
}

std::string ControllerState::MouseFirmwareVersion() const {
    std::lock_guard lock(mutex_);
    return firmware_version_;
}

void ControllerState::SetMouseFirmwareVersion(std::string version) {
    std::lock_guard lock(mutex_);
    firmware_version_ = std::move(version);
}

// Worked example. With pending {3}, adding {3,5} gives {3,5} and returns false because the list
// was not empty. With pending empty, adding {} returns false because nothing was added. Adding {7}
// returns true.
bool ControllerState::AddPendingMacroKeys(std::span<const int> key_codes) {
    std::lock_guard lock(mutex_);
    const bool was_empty = pending_macro_keys_.empty();
    for (const int key_code : key_codes) {
        // A linear search keeps insertion order and drops duplicates, including duplicates within
        // key_codes itself.
        if (std::ranges::find(pending_macro_keys_, key_code) == pending_macro_keys_.end()) {
            pending_macro_keys_.push_back(key_code);
        }
    }
    return was_empty && !pending_macro_keys_.empty();
}

std::vector<int> ControllerState::TakePendingMacroKeys() {
    std::lock_guard lock(mutex_);
    // Takes the list and leaves it empty in one locked step. A key added afterwards starts a new
    // list, and that add returns true.
    return std::exchange(pending_macro_keys_, {});
}

}  // namespace mousedeck::app
