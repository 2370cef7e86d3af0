/*
 * Runs the profile export and import commands on the current profile of the connected mouse.
 * RunProfileFile checks the arguments, and for a file import the name the profile would take,
 * before it opens a device session. An export goes through ExportProfileFile, or through
 * ExportToStandardOutput for "-". An import reads the bytes and applies them inside
 * Session::Perform, so the write-all task it queues has run before Conclude reads the outcome.
 * Failures in either direction go through Fail, which picks an exit code per ProfileFileStatus and
 * takes its message from FileWords. ReportSkipped reports the button assignments the import left
 * out.
 */
#include <cstdio>

#include "app/task_code.h"
#include "commands.h"
#include "conclusion.h"
#include "file_problem.h"
#include "pages/buttons/button_assignment.h"
#include "pages/profiles/profile_export.h"
#include "pages/profiles/profile_import.h"
#include "profile_name_rule.h"
#include "store/profile_setup.h"
#include "xml/xml_parser.h"

namespace mousedeck::ctl {
namespace {

namespace profiles = pages::profiles;
using profiles::ProfileFileStatus;

// A profile file that could not be used, naming it.
std::string FileWords(ProfileFileStatus status, const std::string& file) {
    // Most messages name the file as ShownFileName gives it; the not-a-regular-file case uses the
    // path exactly as typed.
    const std::string shown = ShownFileName(file);
    switch (status) {
        case ProfileFileStatus::kOk:
            return "done";
        case ProfileFileStatus::kUnreadable:
            return "cannot read " + shown;
        case ProfileFileStatus::kMalformed:
            return shown + " is not a profile file (not well-formed XML, or no profile root)";
        case ProfileFileStatus::kNoSuchProfile:
            return "the current profile has no settings stored";
        case ProfileFileStatus::kWriteFailed:
            return "cannot write " + shown;
        case ProfileFileStatus::kNotRegularFile:
            return file + ": " + std::string(kNotRegularFileWords);
        case ProfileFileStatus::kDatabaseFailed:
            return "the settings database refused the profile; it was left as it was";
    }
    // Reached only for a status value outside the listed enumerators, since the switch returns for
    // each of them.
    return "";
}

// What the import left out of the file's button assignments, and why.
void ReportSkipped(const std::vector<int>& key_codes, Report& report) {
    // The JSON member lists every skipped code, while the human lines split off the primary button
    // from the rest.
    report.Json()["skipped_key_codes"] = key_codes;
    bool primary = false;
    std::string absent;
    for (const int key_code : key_codes) {
        if (key_code == pages::buttons::kPrimaryKeyCode) {
            primary = true;
        } else {
            // Codes join in the order given, so skipped codes {7, 9} make "key code 7, 9".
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

// A write failure takes both exit code and message from WriteProblem for that file. A missing
// profile exits as no device and a database refusal as a system failure. Every other status,
// including unreadable, malformed and not-a-regular-file, exits as usage.
void Fail(ProfileFileStatus status, const std::string& file, Report& report) {
    switch (status) {
        case ProfileFileStatus::kWriteFailed: {
            const FileProblem problem = WriteProblem(file);
            report.Fail(problem.exit_code, problem.message);
            return;
        }
        case ProfileFileStatus::kNoSuchProfile:
            report.Fail(kExitNoDevice, FileWords(status, file));
            return;
        case ProfileFileStatus::kDatabaseFailed:
            report.Fail(kExitSystem, FileWords(status, file));
            return;
        default:
            report.Fail(kExitUsage, FileWords(status, file));
            return;
    }
}

// profile export -: the file on standard output, nothing else there.
void ExportToStandardOutput(const profiles::ProfileTarget& target, const devices::TextLookup& text,
                            Report& report) {
    // The stored name is checked first, so nothing reaches standard output when the current
    // profile has no settings.
    const std::optional<std::string> stored = target.db.GetProfileName(target.profile);
    if (!stored) {
        Fail(ProfileFileStatus::kNoSuchProfile, "-", report);
        return;
    }
    std::optional<xml::XmlDocument> doc =
        profiles::BuildProfileFile(target, store::ProfileDisplayName(*stored, text(store::kProfileWordText)));
    if (!doc) {
        report.Fail(kExitSystem, "the profile file could not be made");
        return;
    }
    // Only the document bytes are written here, and success adds no report line. A short write or
    // a failed flush ends the run as a system failure.
    const std::string bytes = doc->SaveBytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        report.Fail(kExitSystem, "cannot write standard output");
    }
}

}  // namespace

// profile export <file> and profile import <file>, on the current profile.
// An import replaces its settings, renames it after the file and writes
// everything to the mouse (task 5).
void RunProfileFile(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    // Exactly the subcommand and one non-empty file name are accepted. The usage text names
    // standard input for import and standard output for export.
    if (args.size() != 2 || args[1].empty()) {
        UsageOf("profile",
                "profile " + args[0] + " takes one file (- for standard " +
                    (args[0] == "import" ? "input)" : "output)"),
                report);
        return;
    }
    const bool import = args[0] == "import";
    const std::string& file = args[1];
    const bool standard = file == "-";
    // Report::Print writes the JSON document to standard output, which would mix it with the
    // exported file bytes.
    if (standard && !import && invocation.json) {
        UsageOf("profile", "profile export - writes the file to standard output, where --json cannot go too",
                report);
        return;
    }
    // The profile is renamed after the file; standard input keeps the name.
    const std::string name = standard ? std::string() : profiles::ImportedProfileName(file);
    if (import && !standard) {
        // The name is checked before StartWithDevice, so a refused name never opens the device.
        if (const std::optional<std::string> refused = RefusedProfileName(name)) {
            UsageOf("profile", "the profile would take the name of " + file + ", but " + *refused, report);
            return;
        }
    }
    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    auto& controller = session->Controller();
    const devices::DeviceDescription description = controller.Description();
    const profiles::ProfileTarget target{controller.Database(), controller.CurrentProfile(),
                                         description.lighting, description.buttons};
    // The lookup captures the session by reference, and every use of it stays inside this function
    // while the session lives.
    const devices::TextLookup text = [&session](int number) { return session->Texts().LangText(number); };
    // These members are set before export or import, so they appear in the JSON of a failed run
    // too.
    report.Json()["file"] = file;
    report.Json()["profile"] = target.profile;
    if (!import && standard) {
        ExportToStandardOutput(target, text, report);
        return;
    }
    if (!import) {
        const ProfileFileStatus status = profiles::ExportProfileFile(target, text, file);
        if (status != ProfileFileStatus::kOk) {
            Fail(status, file, report);
            return;
        }
        report.Line("profile " + std::to_string(target.profile) + " written to " + file);
        return;
    }
    // The whole input is read before the session action, up to xml::kMaxTextSize. A read problem
    // carries its own exit code and message.
    const InputBytes input = ReadInput(file, xml::kMaxTextSize);
    if (input.problem) {
        report.Fail(input.problem->exit_code, input.problem->message);
        return;
    }
    profiles::ProfileImportResult result;
    // The lambda's return becomes outcome.accepted. The callback given to the import queues the
    // write-all task, and Perform waits for it, so its report is in the outcome that Conclude
    // reads.
    const ActionOutcome outcome = session->Perform([&](app::PageActions&) {
        result =
            profiles::ImportProfileBytes(target, input.bytes, name, text, session->View(),
                                         [&controller] { controller.PushTask(app::kTaskWriteAllSettings); });
        return result.status == ProfileFileStatus::kOk;
    });
    // Failure is judged from the captured import status, not from the outcome.
    if (result.status != ProfileFileStatus::kOk) {
        Fail(result.status, file, report);
        return;
    }
    report.Line("profile " + std::to_string(target.profile) + " read from " + ShownFileName(file));
    ReportSkipped(result.skipped_key_codes, report);
    // Conclude sets the final result and exit code from what the mouse did with the queued write.
    Conclude(outcome, *session, report);
}

}  // namespace mousedeck::ctl
