/*
 * Imports a profile file into the current profile of the database. The file is read and parsed
 * completely first. Bindings for the primary button, or for buttons the product lacks, are then
 * dropped and the key codes of those that carried a function are collected. A snapshot is captured
 * before any write. Store renames the profile, replaces the bindings, updates the lighting rows
 * that already exist and sets the configuration keys, stopping at the first failure, in which case
 * the snapshot is put back. On success the shown name is refreshed and the caller's write_all
 * runs.
 */
#include "pages/profiles/profile_import.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "pages/buttons/button_assignment.h"
#include "pages/profiles/profile_file_reader.h"
#include "pages/profiles/profile_snapshot.h"
#include "xml/utf8.h"

namespace mousedeck::pages::profiles {
namespace {

constexpr std::string_view kExtension = ".xml";

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        // Only ASCII A-Z in `text` is lowered, and `suffix` is compared as given, so it must be
        // lower case; ".XML" and ".Xml" both match ".xml".
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Takes out of `bindings` those that must not be stored: the primary
// button's, which would leave the mouse without its main click, and those of
// buttons the product does not have. Returns the key codes of those that
// carried a function; one without would only have left its button at its
// default, as the import does anyway.
std::vector<int> RemoveUnassignable(std::vector<store::ButtonBinding>& bindings,
                                    std::span<const devices::DescriptionButton> product_buttons) {
    std::vector<int> skipped;
    // erase_if keeps the remaining bindings in file order; `skipped` also follows file order.
    std::erase_if(bindings, [&](const store::ButtonBinding& binding) {
        const bool known = std::ranges::find(product_buttons, binding.key_code,
                                             &devices::DescriptionButton::key_value) != product_buttons.end();
        // A binding is kept only when its key code is not the primary one and some product button
        // has it as key_value.
        if (binding.key_code != buttons::kPrimaryKeyCode && known) {
            return false;
        }
        // A removed binding with both macro values 0 is dropped silently.
        if (binding.macro_value != 0 || binding.macro_value2 != 0) {
            skipped.push_back(binding.key_code);
        }
        return true;
    });
    return skipped;
}

// Stores the bindings; false at the first one the database refuses.
bool StoreBindings(store::SettingsDatabase& db, int profile,
                   const std::vector<store::ButtonBinding>& bindings) {
    // Taken by value so that `profile` can be set without changing the caller's vector.
    for (store::ButtonBinding binding : bindings) {
        binding.profile = profile;
        // A binding with no value is stored as no row, so 0 is no failure.
        const bool stored_as_nothing = binding.macro_value == 0 && binding.macro_value2 == 0;
        // A 0 from SaveBinding counts as a failure only for a binding that carries a value.
        if (db.SaveBinding(binding) == 0 && !stored_as_nothing) {
            return false;
        }
    }
    return true;
}

bool StoreLights(store::SettingsDatabase& db, int profile, const ProfileFileContents& contents) {
    // The active effect is set only when the profile already has a row for that mode; an unknown
    // mode is ignored, not counted as a failure.
    if (contents.active_light && db.GetLightRow(profile, *contents.active_light) &&
        !db.SetActiveLight(profile, *contents.active_light)) {
        return false;
    }
    for (const store::LightSetting& item : contents.lights) {
        std::optional<store::LightSetting> row = db.GetLightRow(profile, item.mode);
        // Items for modes the profile lacks are skipped, so an import never creates lighting rows.
        // Fields of the existing row that are not copied below keep their stored values.
        if (!row) {
            continue;
        }
        row->brightness = item.brightness;
        row->speed = item.speed;
        row->direction = item.direction;
        row->colorful = item.colorful;
        row->colorindex = item.colorindex;
        row->color_values = item.color_values;
        if (!db.UpdateLightRow(*row, item.mode)) {
            return false;
        }
    }
    return true;
}

// Every write of the import, stopping at the first failure.
bool Store(store::SettingsDatabase& db, int profile, const std::string& name,
           const ProfileFileContents& contents) {
    // An empty name leaves the profile's current name in place.
    if (!name.empty() && !db.RenameProfile(profile, name)) {
        return false;
    }
    // Deleting first means buttons the file does not mention lose any earlier assignment.
    if (!db.DeleteBindings(profile) || !StoreBindings(db, profile, contents.bindings) ||
        !StoreLights(db, profile, contents)) {
        return false;
    }
    // Keys are written in file order; keys absent from the file keep their values.
    for (const store::ConfigRow& row : contents.config) {
        if (!db.SetConfigValue(profile, row.key, row.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ImportedProfileName(const std::string& path) {
    // filename() drops the folders: "dir/Work.XML" gives "Work", "dir/Work.xml.bak" stays
    // "Work.xml.bak", and a path ending in ".xml" alone gives "", which keeps the current name.
    // File name bytes need not be UTF-8, so they pass through RepairUtf8.
    std::string name = std::filesystem::path(path).filename().string();
    if (EndsWithIgnoringAsciiCase(name, kExtension)) {
        name.resize(name.size() - kExtension.size());
    }
    return xml::RepairUtf8(name);
}

namespace {

ProfileImportResult ImportRead(const ProfileTarget& target, ProfileFileRead read, const std::string& name,
                               const devices::TextLookup& text, store::ProfileView& view,
                               const std::function<void()>& write_all) {
    // A failed read returns before the database is touched.
    if (read.status != ProfileFileStatus::kOk) {
        return {read.status, {}};
    }
    store::SettingsDatabase& db = target.db;
    if (!db.GetProfileName(target.profile)) {
        return {ProfileFileStatus::kNoSuchProfile, {}};
    }
    std::vector<int> skipped = RemoveUnassignable(read.contents.bindings, target.buttons);
    // The keys are collected so that the snapshot covers exactly the configuration keys Store will
    // write.
    std::vector<std::string> keys;
    for (const store::ConfigRow& row : read.contents.config) {
        keys.push_back(row.key);
    }
    const ProfileSnapshot before = ProfileSnapshot::Capture(db, target.profile, keys);
    if (!Store(db, target.profile, name, read.contents)) {
        // Restore puts back what Capture took before the first write; the skipped list is returned
        // only on success.
        before.Restore(db);
        return {ProfileFileStatus::kDatabaseFailed, {}};
    }
    store::ShowProfileName(db, target.profile, text, view);
    // An empty write_all is skipped; it runs only after every write has succeeded.
    if (write_all) {
        write_all();
    }
    return {ProfileFileStatus::kOk, std::move(skipped)};
}

}  // namespace

ProfileImportResult ImportProfileFile(const ProfileTarget& target, const std::string& path,
                                      const devices::TextLookup& text, store::ProfileView& view,
                                      const std::function<void()>& write_all) {
    return ImportRead(target, ReadProfileFile(path, target.lighting_enabled), ImportedProfileName(path), text,
                      view, write_all);
}

ProfileImportResult ImportProfileBytes(const ProfileTarget& target, std::string_view bytes,
                                       const std::string& name, const devices::TextLookup& text,
                                       store::ProfileView& view, const std::function<void()>& write_all) {
    // Unlike ImportProfileFile, the name comes from the caller, and an empty one keeps the current
    // profile name.
    return ImportRead(target, ReadProfileBytes(bytes, target.lighting_enabled), name, text, view, write_all);
}

}  // namespace mousedeck::pages::profiles
