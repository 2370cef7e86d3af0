#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotplug_source.h"
#include "sim/simulated_hid_backend.h"
#include "sim/simulated_mouse.h"

namespace mousedeck::app {

// The simulated mouse behind --simulate: one product of the shipped
// catalogue, its state kept in a file so that separate runs meet the same
// mouse. A new mouse has its cable and its receiver plugged in.
class Simulation {
public:
    // The product `wanted` names, from the product data in
    // `application_folder`: its device type ("101"), its name or a run of
    // the name's words ("W1", "demo-w1"; case, '-' and '_' for blanks do not
    // matter) when they name only one product; empty: the first of the
    // catalogue. Null with `error` set when no product, or more than one,
    // fits.
    static std::unique_ptr<Simulation> Create(const std::filesystem::path& application_folder,
                                              std::string_view wanted, std::string& error);

    sim::SimulatedMouse& Mouse() { return mouse_; }
    sim::SimulatedHidBackend& Backend() { return backend_; }
    const std::string& StatePath() const { return state_path_; }
    // The mouse's plug events as hot-plug events, for a controller that
    // follows arrivals and removals.
    HotplugFactory Hotplug();

    // $MOUSEDECK_SIM_STATE when set; else
    // $XDG_STATE_HOME/mousedeck/simulated-mouse.<device_type>.state, with
    // ~/.local/state for an unset XDG_STATE_HOME, where ~ is $HOME or, when
    // it is unset, the account's home, as for the settings.
    static std::string StatePathFor(int device_type);

private:
    Simulation(sim::SimProduct product, sim::SimOptions options);

    std::string state_path_;
    sim::SimulatedMouse mouse_;
    sim::SimulatedHidBackend backend_;
};

}  // namespace mousedeck::app
