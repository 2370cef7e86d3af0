/*
 * Thin forwarding helpers over the references AppContext holds. The text lookup, description,
 * device type and defaults path all follow discovery's current product at call time.
 */
#include "app/app_context.h"

#include "app/debug_trace.h"
#include "devices/discovery/discovery_state.h"
#include "shell/app_paths.h"
#include "shell/lang_text.h"

namespace mousedeck::app {

devices::TextLookup AppContext::TextLookup() const {
    // The lambda captures a pointer to the texts, not a copy, so the returned lookup is only
    // usable while that LanguageTexts lives.
    const shell::LanguageTexts* lookup = &texts;
    return [lookup](int number) { return lookup->LangText(number); };
}

devices::DeviceDescription AppContext::Description() const {
    return discovery_state.Description();
}

std::string AppContext::DescriptionPath() const {
    // Builds the path from the current product's device_attr, so it changes when discovery selects
    // another product.
    return paths.DeviceDescriptionFile(discovery_state.CurrentProduct().device_attr).string();
}

std::optional<devices::DeviceDefaults> AppContext::Defaults() const {
    return devices::LoadDeviceDefaults(DescriptionPath());
}

int AppContext::CurrentDeviceType() const {
    return discovery_state.CurrentDeviceType();
}

void AppContext::Trace(std::string_view message) const {
    trace.Trace(message);
}

}  // namespace mousedeck::app
