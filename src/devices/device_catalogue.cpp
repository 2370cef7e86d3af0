/*
 * Answers lookups over the catalogue's product and mode lists, which a load fills through Clear
 * followed by AddMouse, AddMode and SetSoftware. Each query scans its list in file order, so the
 * first matching entry wins.
 */
#include "devices/device_catalogue.h"

#include <algorithm>

namespace mousedeck::devices {

std::vector<MatchRule> DeviceCatalogue::MatchRules() const {
    std::vector<MatchRule> rules;
    rules.reserve(modes_.size());
    for (const CatalogueMode& mode : modes_) {
        rules.push_back({mode.vendor_id, mode.product_id, mode.device_type, mode.value, mode.dev_id});
    }
    return rules;
}

const CatalogueMouse* DeviceCatalogue::FindMouse(int device_type) const {
    for (const CatalogueMouse& mouse : mice_) {
        if (mouse.device_type == device_type) {
            return &mouse;
        }
    }
    return nullptr;
}

void DeviceCatalogue::Clear() {
    mice_.clear();
    modes_.clear();
    software_ = {};
}

bool DeviceCatalogue::HasReceiverMode(int device_type) const {
    // Mode value 1 is the receiver connection; one such mode row for the type is enough to return
    // true.
    constexpr int kReceiverMode = 1;
    return std::any_of(modes_.begin(), modes_.end(), [device_type](const CatalogueMode& mode) {
        return mode.device_type == device_type && mode.value == kReceiverMode;
    });
}

}  // namespace mousedeck::devices
