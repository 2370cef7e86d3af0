/*
 * Exports macros from the settings database to XML files. ExportMacroFileA looks up one macro and
 * its records and builds a format-A document. ExportMacroFileB gathers every macro with its
 * records and builds a format-B document. Both hand the document to Save, which writes it with
 * TryReplaceFileBytes and turns the result into a MacroFileStatus.
 */
#include "pages/macros/macro_export.h"

#include <vector>

#include "base/file_bytes.h"
#include "pages/buttons/macro_names.h"
#include "pages/macros/macro_file_writer.h"

namespace mousedeck::pages::macros {
namespace {

// A document the builder did not produce and a failed replace both end as kWriteFailed; only kOk
// and kNotRegularFile come through as themselves.
MacroFileStatus Save(std::optional<xml::XmlDocument> doc, const std::string& path) {
    if (!doc) {
        return MacroFileStatus::kWriteFailed;
    }
    switch (base::TryReplaceFileBytes(path, doc->SaveBytes())) {
        case base::ReplaceStatus::kOk:
            return MacroFileStatus::kOk;
        case base::ReplaceStatus::kNotRegularFile:
            return MacroFileStatus::kNotRegularFile;
        case base::ReplaceStatus::kFailed:
            // kFailed leaves the switch for the shared kWriteFailed return below, which also
            // covers any other ReplaceStatus value.
            break;
    }
    return MacroFileStatus::kWriteFailed;
}

}  // namespace

MacroFileStatus ExportMacroFileA(store::SettingsDatabase& db, int macro_id, const shell::LanguageTexts& texts,
                                 const std::string& path) {
    // The macro is looked up first, so an unknown id gives kNoSuchMacro before any records are
    // read or the file is touched.
    const std::optional<store::MacroEntry> macro = db.GetMacro(macro_id);
    if (!macro) {
        return MacroFileStatus::kNoSuchMacro;
    }
    const std::vector<store::MacroRecord> records = db.ListMacroRecords(macro_id);
    return Save(BuildMacroFileA(*macro, buttons::MacroListName(macro->name, texts), records), path);
}

MacroFileStatus ExportMacroFileB(store::SettingsDatabase& db, const std::string& path) {
    std::vector<MacroFileMacro> macros;
    for (store::MacroEntry& macro : db.ListMacros()) {
        // The records are fetched by macro.macro_id before the next line moves the entry out of
        // the loop variable.
        std::vector<store::MacroRecord> records = db.ListMacroRecords(macro.macro_id);
        macros.push_back({std::move(macro), std::move(records)});
    }
    return Save(BuildMacroFileB(macros), path);
}

}  // namespace mousedeck::pages::macros
