/*
 * Builds a profile file's XML from the settings database and writes it to a path. BuildProfileFile
 * drives a CheckedXmlWriter through the sections in a fixed order: bindings, optional lighting,
 * DPI, then mouse keys. Each helper appends its section element, sets the section's attributes,
 * calls Enter once for the children and Leave once, so the next section starts again among
 * profileinfo's children. ExportProfileFile checks that the profile exists, resolves its display
 * name, builds the document and maps the outcome of replacing the file onto a ProfileFileStatus.
 */
#include "pages/profiles/profile_export.h"

#include "base/file_bytes.h"
#include "pages/macros/checked_xml_writer.h"
#include "store/profile_setup.h"

namespace mousedeck::pages::profiles {
namespace {

namespace px = profile_xml;
using macros::CheckedXmlWriter;

void WriteBindings(CheckedXmlWriter& writer, const ProfileTarget& target) {
    // The section is written even when the profile has no bindings, which leaves an empty keyitems
    // element.
    writer.Append(px::kKeys);
    writer.Enter();
    for (const store::ButtonBinding& binding : target.db.ListBindings(target.profile)) {
        writer.Append(px::kItem);
        writer.Set(px::kKeyCode, binding.key_code);
        writer.Set(px::kMacroType, binding.macro_type);
        writer.Set(px::kMacroValue, binding.macro_value);
        writer.Set(px::kMacroValue2, binding.macro_value2);
        writer.Set(px::kMacroValue3, binding.macro_value3);
        writer.Set(px::kMacroDesc, binding.macro_desc);
    }
    writer.Leave();
}

void WriteLights(CheckedXmlWriter& writer, const ProfileTarget& target) {
    writer.Append(px::kLights);
    // Set before Enter, so lightmode belongs to Lightitems itself rather than to an item.
    writer.Set(px::kActiveLight, target.db.GetActiveLightMode(target.profile));
    writer.Enter();
    for (const store::LightSetting& light : target.db.ListLightRows(target.profile)) {
        writer.Append(px::kItem);
        writer.Set(px::kLightMode, light.mode);
        writer.Set(px::kBrightness, light.brightness);
        writer.Set(px::kSpeed, light.speed);
        writer.Set(px::kDirection, light.direction);
        writer.Set(px::kColorful, light.colorful);
        writer.Set(px::kColorIndex, light.colorindex);
        // Pairs color_value1..7 with color_values by index, so color_values must hold at least
        // kColours.size() entries.
        for (std::size_t i = 0; i < px::kColours.size(); ++i) {
            writer.Set(px::kColours[i], light.color_values[i]);
        }
    }
    writer.Leave();
}

// A configuration key's text as stored; empty when the profile lacks it.
std::string ConfigText(const ProfileTarget& target, std::string_view key) {
    // A missing key becomes "", so its attribute is still written, with empty text.
    return target.db.GetConfigValue(target.profile, key).value_or("");
}

void WriteDpi(CheckedXmlWriter& writer, const ProfileTarget& target) {
    auto value = [&](std::string_view key) { return ConfigText(target, key); };
    writer.Append(px::kDpi);
    // dpi_flag, dpi_index and dpi_count become attributes of Mouse_DPI before its stage children
    // are entered.
    for (std::string_view key : px::kDpiKeys) {
        writer.Set(key, value(key));
    }
    writer.Enter();
    // Stage 0..5 gives elements DPI1..DPI6, each holding that stage's value key and colour key.
    for (int stage = 0; stage < px::kDpiStages; ++stage) {
        writer.Append(StageElement(stage));
        writer.Set(px::kStageValue, value(store::DpiValueKey(stage)));
        writer.Set(px::kStageColour, value(store::DpiColourKey(stage)));
    }
    writer.Leave();
}

void WriteMouse(CheckedXmlWriter& writer, const ProfileTarget& target) {
    writer.Append(px::kMouse);
    writer.Enter();
    for (std::string_view key : px::kMouseKeys) {
        // Each key becomes a child element named after the key, with a single `value` attribute.
        writer.Append(key);
        writer.Set(px::kValue, ConfigText(target, key));
    }
    writer.Leave();
}

}  // namespace

std::optional<xml::XmlDocument> BuildProfileFile(const ProfileTarget& target, std::string_view display_name) {
    CheckedXmlWriter writer;
    writer.Append(px::kRoot);
    writer.Enter();
    writer.Append(px::kInfo);
    writer.Set(px::kName, display_name);
    // This second Enter makes every section a child of profileinfo, not of profile.
    writer.Enter();
    WriteBindings(writer, target);
    if (target.lighting_enabled) {
        WriteLights(writer, target);
    }
    WriteDpi(writer, target);
    WriteMouse(writer, target);
    // An empty result from Finish becomes kWriteFailed in ExportProfileFile.
    return writer.Finish();
}

ProfileFileStatus ExportProfileFile(const ProfileTarget& target, const devices::TextLookup& text,
                                    const std::string& path) {
    // Checked before building, so a missing row gives kNoSuchProfile and no file is touched.
    const std::optional<std::string> stored = target.db.GetProfileName(target.profile);
    if (!stored) {
        return ProfileFileStatus::kNoSuchProfile;
    }
    // An empty TextLookup passes an empty profile word to ProfileDisplayName.
    const std::string word = text ? text(store::kProfileWordText) : std::string();
    std::optional<xml::XmlDocument> doc = BuildProfileFile(target, store::ProfileDisplayName(*stored, word));
    if (!doc) {
        return ProfileFileStatus::kWriteFailed;
    }
    switch (base::TryReplaceFileBytes(path, doc->SaveBytes())) {
        case base::ReplaceStatus::kOk:
            return ProfileFileStatus::kOk;
        case base::ReplaceStatus::kNotRegularFile:
            return ProfileFileStatus::kNotRegularFile;
        case base::ReplaceStatus::kFailed:
            // kFailed falls through to the shared kWriteFailed return, which also covers a status
            // outside the listed cases.
            break;
    }
    return ProfileFileStatus::kWriteFailed;
}

}  // namespace mousedeck::pages::profiles
