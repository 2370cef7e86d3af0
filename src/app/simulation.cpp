/*
 * Chooses a shipped product to simulate and builds a simulated mouse and its HID backend for it.
 * Create loads the products and resolves the --simulate text, either by device number or by name
 * words through ProductsNamed, and requires exactly one match. It then sets the state file path
 * and creates its folder before making the Simulation. Hotplug hands out a factory whose sources
 * watch this same simulated mouse through a captured pointer, so the Simulation must outlive every
 * source it makes.
 */
#include "app/simulation.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "devices/discovery/sim_hotplug_source.h"
#include "shell/app_paths.h"
#include "sim/catalogue/shipped_products.h"

namespace mousedeck::app {
namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string ProductTypes(const std::vector<sim::SimProduct>& products) {
    std::string list;
    for (const sim::SimProduct& product : products) {
        // Products 101 named "A" and 102 named "B" give "101 (A), 102 (B)".
        list += (list.empty() ? "" : ", ") + std::to_string(product.device_type) + " (" + product.name + ")";
    }
    return list;
}

// Lower case, with '-' and '_' as blanks, split at blanks.
std::vector<std::string> NameWords(std::string_view text) {
    // The list starts with one empty word, and a separator opens a new word only after a non-empty
    // one, so "Pro--Mouse X" gives pro, mouse, x.
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (c == ' ' || c == '-' || c == '_') {
            if (!words.back().empty()) {
                words.emplace_back();
            }
            continue;
        }
        // Only ASCII A to Z are lowered; every other byte is kept as it is.
        words.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // A trailing separator leaves an empty last word, which is dropped; text made only of
    // separators gives no words at all.
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

// The device type `text` writes in digits; none for other text.
std::optional<int> DeviceTypeIn(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A leading '-' is refused because from_chars would read a negative number. Trailing text such
    // as "12ab" and numbers too large for int also give none.
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// The products `wanted` names (see Simulation::Create). A whole name wins
// over a product whose name only holds the words.
std::vector<const sim::SimProduct*> ProductsNamed(const std::vector<sim::SimProduct>& products,
                                                  std::string_view wanted) {
    if (wanted.empty()) {
        // Empty text picks the first product; Create has already made sure the list is not empty.
        return {&products.front()};
    }
    std::vector<const sim::SimProduct*> whole;
    std::vector<const sim::SimProduct*> partly;
    const std::optional<int> device_type = DeviceTypeIn(wanted);
    const std::vector<std::string> words = NameWords(wanted);
    for (const sim::SimProduct& product : products) {
        // Text in digits is matched by device type only, never against names.
        if (device_type) {
            if (product.device_type == *device_type) {
                whole.push_back(&product);
            }
            continue;
        }
        const std::vector<std::string> name = NameWords(product.name);
        // Text made only of separators names nothing, so both lists stay empty.
        if (words.empty()) {
            break;
        }
        if (name == words) {
            whole.push_back(&product);
        } else if (std::search(name.begin(), name.end(), words.begin(), words.end()) != name.end()) {
            partly.push_back(&product);
        }
    }
    // For products "pro" and "pro max" and the text "pro", whole holds "pro" and wins over
    // partly's "pro max".
    return whole.empty() ? partly : whole;
}

}  // namespace

std::string Simulation::StatePathFor(int device_type) {
    // A non-empty MOUSEDECK_SIM_STATE is used as it stands, without the device type in the name.
    if (std::string explicit_path = EnvironmentValue("MOUSEDECK_SIM_STATE"); !explicit_path.empty()) {
        return explicit_path;
    }
    std::filesystem::path base = EnvironmentValue("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, like an unset one.
    if (base.empty() || base.is_relative()) {
        // The home the settings use: $HOME, or the account's home from the
        // user database when it is unset, never the current folder.
        base = std::filesystem::path(shell::PathEnvironment::FromProcess().home) / ".local" / "state";
    }
    // For device type 101 this gives base/mousedeck/simulated-mouse.101.state.
    return (base / "mousedeck" / ("simulated-mouse." + std::to_string(device_type) + ".state")).string();
}

std::unique_ptr<Simulation> Simulation::Create(const std::filesystem::path& application_folder,
                                               std::string_view wanted, std::string& error) {
    const std::vector<sim::SimProduct> products = sim::LoadShippedProducts(application_folder.string());
    if (products.empty()) {
        error = "the product data in " + application_folder.string() + " names no product to simulate";
        return nullptr;
    }
    const std::vector<const sim::SimProduct*> fitting = ProductsNamed(products, wanted);
    // Both no match and several matches fail, and the message lists every product so the user can
    // pick one.
    if (fitting.size() != 1) {
        error =
            "--simulate=" + std::string(wanted) +
            (fitting.empty() ? " names no product by device type or name"
                             : " fits more than one product; name one by more of its words or its number") +
            "; the products are " + ProductTypes(products);
        return nullptr;
    }
    const sim::SimProduct* chosen = fitting.front();
    sim::SimOptions options = sim::SimOptions::FromEnvironment();
    options.state_path = StatePathFor(chosen->device_type);
    std::error_code ec;
    // A folder that cannot be created is not reported here; ec only keeps the call from throwing.
    std::filesystem::create_directories(std::filesystem::path(options.state_path).parent_path(), ec);
    return std::unique_ptr<Simulation>(new Simulation(*chosen, std::move(options)));
}

Simulation::Simulation(sim::SimProduct product, sim::SimOptions options)
    : state_path_(options.state_path), mouse_(std::move(product), std::move(options)), backend_(mouse_) {}

HotplugFactory Simulation::Hotplug() {
    return [this](HotplugListener listener) -> std::unique_ptr<HotplugSource> {
        // The lambda captures this, so every source made later refers to this Simulation's mouse_.
        return std::make_unique<HeldHotplug<discovery::SimHotplugSource>>(mouse_, std::move(listener));
    };
}

}  // namespace mousedeck::app
