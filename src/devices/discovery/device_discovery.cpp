/*
 * Turns the catalogue and the device manager's enumeration into the current product and what the
 * window shows. RebuildAndEnumerate and RefreshAndSelect rescan the interfaces. Every change of
 * the current type goes through MakeCurrent, which under the selection lock sets the manager's
 * type, saves it when asked, loads the description and opens the database, then updates the shared
 * state. Worker tasks and the polling switch go out through the task sink, whose callbacks may be
 * empty.
 */
#include "devices/discovery/device_discovery.h"

#include <utility>

#include "devices/description_loader.h"

namespace mousedeck::discovery {

std::vector<hid::MatchRule> MatchRulesOf(const devices::DeviceCatalogue& catalogue) {
    std::vector<hid::MatchRule> rules;
    for (const auto& rule : catalogue.MatchRules()) {
        // The 16-bit casts below would cut larger ids down, so such a mode could match an
        // unrelated device; it is dropped instead.
        if (rule.vendor_id > 0xFFFF || rule.product_id > 0xFFFF) {
            continue;
        }
        rules.push_back({static_cast<uint16_t>(rule.vendor_id), static_cast<uint16_t>(rule.product_id),
                         rule.device_type, rule.mode, rule.dev_id});
    }
    return rules;
}

DeviceDiscovery::DeviceDiscovery(DiscoveryContext context, DiscoveryState& state)
    : context_(std::move(context)), state_(state) {}

void DeviceDiscovery::RebuildAndEnumerate() {
    hid::DeviceManager& manager = context_.manager;
    manager.ClearRules();
    for (auto& rule : MatchRulesOf(context_.catalogue)) {
        manager.AddRule(std::move(rule));
    }
    // The old selection and open interfaces are dropped before Enumerate, so nothing opened under
    // the old rules stays.
    manager.ClearSelection();
    manager.CloseAll();
    manager.Enumerate();
    MakeCurrent(context_.settings.ReadDeviceType(), false);
}

int DeviceDiscovery::RefreshAndSelect() {
    hid::DeviceManager& manager = context_.manager;
    DiscoveryView& view = context_.view;

    const int saved = context_.settings.ReadDeviceType();
    manager.CloseAll();
    manager.Enumerate();
    // The list is taken while the manager's current type is 0. The saved type then comes back
    // through the full MakeCurrent when the state holds another type, or only on the manager when
    // description and database already match.
    manager.SetCurrentDeviceType(0);
    const std::vector<hid::HidInterface> interfaces = manager.InterfacesOfCurrentType();
    if (saved != state_.CurrentDeviceType()) {
        MakeCurrent(saved, false);
    } else {
        manager.SetCurrentDeviceType(saved);
    }

    DeviceCards cards;
    cards.Reset(context_.catalogue.Mice());
    view.ShowAllCardsAbsent();
    bool identified = false;
    for (const auto& interface : interfaces) {
        // An interface of type 0 or less is not a catalogue product and gets no card; if every
        // interface is like this, no card is chosen.
        if (interface.device_type <= 0) {
            continue;
        }
        identified = true;
        cards.SetState(interface.device_type, interface.connection_mode, interface.online_state);
        view.ShowCardState(interface.device_type, interface.connection_mode, interface.online_state);
        view.ShowCardVersion(interface.device_type, interface.connection_mode, interface.release_number);
    }
    state_.SetCards(cards);

    if (identified) {
        const int chosen = ChooseCard(cards, saved);
        view.ShowSelectedCard(chosen);
        MakeCurrent(chosen, true);
    }

    // Read after the selection, so it reports the chosen type's connection. Polling follows
    // whether any interface was found at all, identified or not.
    const int kind = manager.ConnectionKind();
    SetPolling(!interfaces.empty());
    if (kind < 0) {
        state_.SetDeviceConnected(false);
        view.ShowConnectionCaption(kCaptionNoDevice);
        view.ShowNoDeviceView();
    } else {
        // State before the view: an observer that reacts to the caption may ask for it.
        state_.SetDeviceConnected(true);
        view.ShowConnectionCaption(kind == hid::kWiredMode ? kCaptionWired : kCaptionReceiver);
        view.ShowDeviceList();
    }
    view.HideSettingsPage();
    view.ClosePopups();
    return kind;
}

void DeviceDiscovery::OnDeviceCardChosen(int device_type) {
    hid::DeviceManager& manager = context_.manager;
    DiscoveryView& view = context_.view;
    // Refused before MakeCurrent, so the current type, the saved DeviceType and the database stay
    // as they were.
    if (!manager.IsIdentified(device_type)) {
        view.ShowMessage(kNotIdentifiedTitle, kNotIdentifiedMessage);
        return;
    }
    if (device_type != state_.CurrentDeviceType()) {
        MakeCurrent(device_type, true);
    }
    if (manager.ConnectionKind() == hid::kDongleMode) {
        view.ShowConnectionCaption(kCaptionReceiver);
        PushTask(DeviceTask::kReadThroughReceiver);
    } else {
        view.ShowConnectionCaption(kCaptionWired);
    }
    view.ShowDevicePages();
}

int DeviceDiscovery::MarkReceiverConnected() {
    const int kind = context_.manager.ConnectionKind();
    if (kind != hid::kDongleMode) {
        return kind;
    }
    context_.view.ClosePopups();
    SetCardState(context_.manager.CurrentDeviceType(), hid::kDongleMode, hid::kOnline);
    // Already connected: only the card changes, and the caption is not set again.
    if (state_.DeviceConnected()) {
        return kind;
    }
    state_.SetDeviceConnected(true);
    context_.view.ShowConnectionCaption(kCaptionReceiver);
    return kind;
}

HotplugAction DeviceDiscovery::UpdateUSBDevice(const HotplugEvent& event) {
    const HotplugAction action = DecideHotplug(event, context_.catalogue.Modes(), state_.Polling());
    switch (action) {
        case HotplugAction::kQueueArrival:
            PushTask(DeviceTask::kDeviceArrived);
            break;
        case HotplugAction::kQueueRemoval:
            PushTask(DeviceTask::kDeviceRemoved);
            break;
        case HotplugAction::kReportUnsupported:
            context_.view.ShowUnsupportedDevice(event.vendor_id, event.product_id);
            break;
        case HotplugAction::kNothing:
            break;
    }
    return action;
}

void DeviceDiscovery::SelectDeviceType(int device_type) {
    MakeCurrent(device_type, true);
}

void DeviceDiscovery::SetCardState(int device_type, int connection_mode, int state) {
    state_.SetCardState(device_type, connection_mode, state);
    context_.view.ShowCardState(device_type, connection_mode, state);
}

void DeviceDiscovery::MakeCurrent(int device_type, bool save) {
    std::lock_guard lock(selection_mutex_);
    context_.manager.SetCurrentDeviceType(device_type);
    if (save) {
        // Saved under the lock, so two concurrent calls cannot leave DeviceType naming one type
        // while the manager holds another.
        context_.settings.WriteRegistryNumber(shell::kDeviceTypeValue, device_type);
    }
    // A copy of the description is filled for the new type and moved back only after the database
    // is open, so the state changes last.
    devices::DeviceDescription description = state_.Description();
    const devices::DescriptionLoad load = devices::LoadDeviceDescription(
        context_.catalogue, device_type, context_.folders, description, context_.description_view);
    context_.database.OpenForDevice(context_.data_folder, load.product.device_attr, device_type);
    state_.SetCurrent(device_type, load.product, std::move(description));
}

void DeviceDiscovery::SetPolling(bool on) {
    state_.SetPolling(on);
    // An empty callback keeps the switch in the state only.
    if (context_.tasks.set_polling) {
        context_.tasks.set_polling(on);
    }
}

void DeviceDiscovery::PushTask(DeviceTask task) const {
    if (context_.tasks.push_task) {
        context_.tasks.push_task(task);
    }
}

}  // namespace mousedeck::discovery
