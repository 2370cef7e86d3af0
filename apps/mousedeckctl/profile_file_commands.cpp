#include "app/task_code.h"
#include "commands.h"
#include "conclusion.h"
#include "pages/buttons/button_assignment.h"
#include "pages/profiles/profile_export.h"
#include "pages/profiles/profile_import.h"

namespace mousedeck::ctl {
namespace {

namespace profiles = pages::profiles;
using profiles::ProfileFileStatus;

std::string FileWords(ProfileFileStatus status) {
    switch (status) {
        case ProfileFileStatus::kOk:
            return "done";
        case ProfileFileStatus::kUnreadable:
            return "the file cannot be read";
        case ProfileFileStatus::kMalformed:
            return "the file is not a profile file (not well-formed XML, or no profile root)";
        case ProfileFileStatus::kNoSuchProfile:
            return "the current profile has no settings stored";
        case ProfileFileStatus::kWriteFailed:
            return "the file cannot be written";
        case ProfileFileStatus::kNotRegularFile:
            return std::string(kNotRegularFileWords);
        case ProfileFileStatus::kDatabaseFailed:
            return "the settings database refused the profile; it was left as it was";
    }
    return "";
}

// What the import left out of the file's button assignments, and why.
void ReportSkipped(const std::vector<int>& key_codes, Report& report) {
    report.Json()["skipped_key_codes"] = key_codes;
    bool primary = false;
    std::string absent;
    for (const int key_code : key_codes) {
        if (key_code == pages::buttons::kPrimaryKeyCode) {
            primary = true;
        } else {
            absent += (absent.empty() ? "" : ", ") + std::to_string(key_code);
        }
    }
    if (primary) {
        report.Line(
            "skipped the file's assignment of key code 0: the primary button keeps its default function");
    }
    if (!absent.empty()) {
        report.Line("skipped the file's assignments of key code " + absent +
                    ": this mouse has no such button");
    }
}

void Fail(ProfileFileStatus status, Report& report) {
    const bool refused = status == ProfileFileStatus::kUnreadable ||
                         status == ProfileFileStatus::kMalformed ||
                         status == ProfileFileStatus::kNotRegularFile;
    report.Fail(refused ? kExitUsage : kExitNotAcknowledged, FileWords(status));
}

}  // namespace

// profile export <file> and profile import <file>, on the current profile.
// An import replaces its settings, renames it after the file and writes
// everything to the mouse (task 5).
void RunProfileFile(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    if (args.size() != 2 || args[1].empty()) {
        UsageOf("profile", "profile " + args[0] + " takes one file", report);
        return;
    }
    const bool import = args[0] == "import";
    const std::string& file = args[1];
    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    auto& controller = session->Controller();
    const devices::DeviceDescription description = controller.Description();
    const profiles::ProfileTarget target{controller.Database(), controller.CurrentProfile(),
                                         description.lighting, description.buttons};
    const devices::TextLookup text = [&session](int number) { return session->Texts().LangText(number); };
    report.Json()["file"] = file;
    report.Json()["profile"] = target.profile;
    if (!import) {
        const ProfileFileStatus status = profiles::ExportProfileFile(target, text, file);
        if (status != ProfileFileStatus::kOk) {
            Fail(status, report);
            return;
        }
        report.Line("profile " + std::to_string(target.profile) + " written to " + file);
        return;
    }
    profiles::ProfileImportResult result;
    const ActionOutcome outcome = session->Perform([&](app::PageActions&) {
        result = profiles::ImportProfileFile(target, file, text, session->View(), [&controller] {
            controller.PushTask(app::kTaskWriteAllSettings);
        });
        return result.status == ProfileFileStatus::kOk;
    });
    if (result.status != ProfileFileStatus::kOk) {
        Fail(result.status, report);
        return;
    }
    report.Line("profile " + std::to_string(target.profile) + " read from " + file);
    ReportSkipped(result.skipped_key_codes, report);
    Conclude(outcome, *session, report);
}

}  // namespace mousedeck::ctl
