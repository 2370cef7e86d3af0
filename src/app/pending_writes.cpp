/*
 * Reads, writes and merges the list of unacknowledged changes kept in a text file that starts with
 * a versioned header line. Load rejects the whole file on any malformed line. Save removes the
 * file for an empty list, and otherwise builds the full text before replacing the file. Add keeps
 * the list short by dropping superseded entries.
 */
#include "app/pending_writes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/file_bytes.h"
#include "pages/performance/value_words.h"

namespace mousedeck::app {
namespace {

constexpr std::string_view kHeader = "mousedeckctl-pending 1";

}  // namespace

std::vector<PendingWrites::Entry> PendingWrites::Load() const {
    std::ifstream in(file_);
    std::string line;
    // A missing file and an unknown header both yield no entries.
    if (!std::getline(in, line) || line != kHeader) {
        return {};
    }
    std::vector<Entry> entries;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            return {};
        }
        const std::optional<int> profile = pages::performance::ParseWholeNumber(line.substr(0, tab));
        const std::optional<Operation> operation = OperationFromText(std::string_view(line).substr(tab + 1));
        if (!profile || !operation) {
            return {};  // a damaged file sends nothing rather than something wrong
        }
        entries.push_back({*profile, *operation});
    }
    return entries;
}

bool PendingWrites::Save(const std::vector<Entry>& entries) const {
    std::error_code ec;
    if (entries.empty()) {
        std::filesystem::remove(file_, ec);
        return !ec;
    }
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string text = std::string(kHeader) + '\n';
    for (const Entry& entry : entries) {
        text += std::to_string(entry.profile) + '\t' + ToText(entry.operation) + '\n';
    }
    return base::ReplaceFileBytes(file_, text);
}

void PendingWrites::Add(std::vector<Entry>& entries, const Entry& entry) {
    const auto needless = [&](const Entry& earlier) {
        return earlier.profile == entry.profile && SameTarget(earlier.operation, entry.operation);
    };
    // Only the entry just before is checked, so an older same-target lighting entry with another
    // change after it stays.
    if (IsLightingChange(entry.operation.kind)) {
        if (!entries.empty() && needless(entries.back())) {
            entries.pop_back();
        }
    } else {
        std::erase_if(entries, needless);
    }
    entries.push_back(entry);
    // Example: 64 entries plus a new one that drops none gives 65, and the first entry is erased.
    if (entries.size() > kMaxEntries) {
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
    }
}

}  // namespace mousedeck::app
