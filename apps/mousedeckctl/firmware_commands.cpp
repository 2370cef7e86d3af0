/*
 * Runs the "firmware" command: it checks the mouse's firmware against the version server, or
 * writes new firmware from a local zip or image or from the server's newer version. RunFirmware
 * checks the words, the options and any --file before an UpdateSession starts. check, FlashFile or
 * FlashFromServer then drive the session's tasks. ReportCheck and ReportUpgrade write the JSON
 * fields and fail with exit 1 on anything short of a version answer or a written image.
 */
#include <filesystem>

#include "app/task_code.h"
#include "commands.h"
#include "firmware_file_check.h"
#include "protocol/firmware_version.h"
#include "update/local_image.h"
#include "update_session.h"

namespace mousedeck::ctl {
namespace {

using update::UpdateState;
using update::UpgradeResult;

// A firmware version text as `devices` writes it ("105" as "1.05"); an
// unknown one stays empty.
std::string Shown(const std::string& text) {
    // An empty text stays empty rather than going through VersionDisplayText.
    return text.empty() ? text : protocol::VersionDisplayText(text);
}

// What a check found, into the report; false (exit 1) without an answer.
bool ReportCheck(UpdateSession& run, Report& report) {
    // Both versions go into the JSON before any failure below, so a failed check still reports
    // what is known.
    auto& firmware = run.Service().Firmware();
    const std::string mouse = Shown(firmware.MouseVersion());
    const std::string latest = Shown(firmware.LatestVersion());
    auto& json = report.Json();
    json["mouse_firmware"] = mouse;
    json["latest_firmware"] = latest;
    if (firmware.FirmwareAddress().empty()) {
        report.Fail(kExitNotAcknowledged, "this product names no firmware server");
        return false;
    }
    switch (firmware.State()) {
        case UpdateState::kNewer:
            json["newer"] = true;
            report.Line("newer firmware " + latest + " available (the mouse has " + mouse + ")");
            return true;
        case UpdateState::kUpToDate:
            json["newer"] = false;
            report.Line("the mouse has the latest firmware (" + mouse + ")");
            return true;
        // Falls through to the failure after the switch: no version came back.
        case UpdateState::kUnchecked:
            break;
    }
    report.Fail(kExitNotAcknowledged,
                "the firmware server " + firmware.FirmwareAddress() +
                    " did not answer with a version (not reachable, or no version there)");
    return false;
}

std::string_view UpgradeWords(UpgradeResult result) {
    switch (result) {
        case UpgradeResult::kNone:
            return "the upgrade did not finish";
        case UpgradeResult::kNoImage:
            return "the firmware could not be downloaded or unpacked; nothing was written";
        case UpgradeResult::kImageRefused:
            return "the image is empty or too large; nothing was written";
        case UpgradeResult::kNoBootLoader:
            return "the mouse offers no boot-loader interface; nothing was written";
        case UpgradeResult::kBeginFailed:
            return "the mouse did not accept the start of the transfer; nothing was written";
        case UpgradeResult::kTransferFailed:
            return "the mouse did not accept the whole image; the transfer was ended";
        case UpgradeResult::kFlashed:
            return "the firmware was written";
    }
    return "";
}

void ReportUpgrade(UpdateSession& run, bool finished, Report& report) {
    const UpgradeResult result = run.Service().LastUpgrade();
    auto& json = report.Json();
    // Written before any failure, so the JSON always says whether an image was flashed.
    json["flashed"] = result == UpgradeResult::kFlashed;
    // Unfinished covers a queue that was refused, an interrupted wait and one that ran out of
    // time; only Interrupted tells the first apart in the message.
    if (!finished) {
        report.Fail(kExitNotAcknowledged,
                    run.Interrupted() ? "interrupted" : "the upgrade did not finish in time");
        return;
    }
    if (result != UpgradeResult::kFlashed) {
        report.Fail(kExitNotAcknowledged, std::string(UpgradeWords(result)));
        return;
    }
    // Only kFlashed reaches here, so the line begins "the firmware was written".
    report.Line(std::string(UpgradeWords(result)) + "; 'mousedeckctl devices' shows the new version");
}

void FlashFile(UpdateSession& run, const std::string& file, Report& report) {
    const update::UpdateFolder folder(run.Base().Controller().Paths().DataFolder());
    // No image means the archive could not be unpacked or held no single image of allowed size;
    // nothing is queued.
    std::optional<std::vector<uint8_t>> image = update::LoadLocalImage(file, folder);
    if (!image) {
        UsageOf("firmware",
                "'" + file +
                    "' is a zip archive that cannot be unpacked, or does not hold exactly one "
                    "firmware image (.bin) of 1 byte to 1 MiB; nothing was written",
                report);
        return;
    }
    report.Json()["image_bytes"] = image->size();
    // When queuing fails, Wait is skipped and ReportUpgrade treats the run as unfinished.
    const bool queued = run.Service().QueueLocalImage(std::move(*image));
    ReportUpgrade(run, queued && run.Wait(), report);
}

void FlashFromServer(UpdateSession& run, Report& report) {
    // The upgrade runs only after a check task that finished and that ReportCheck could read as
    // newer or up to date.
    if (!run.Run(app::kTaskCheckFirmware) || !ReportCheck(run, report)) {
        return;
    }
    // Up to date ends with exit 0 and writes nothing.
    if (run.Service().Firmware().State() != UpdateState::kNewer) {
        report.SetResult(kExitDone, "up to date");
        return;
    }
    ReportUpgrade(run, run.Run(app::kTaskUpgradeFirmware), report);
}

}  // namespace

void RunFirmware(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    const std::string what = args.empty() ? std::string() : args[0];
    // Exactly one word is accepted; --file and --yes come through `invocation`, so "flash --yes
    // --file x" still has one argument.
    const bool check = what == "check" && args.size() == 1;
    const bool flash = what == "flash" && args.size() == 1;
    if (!check && !flash) {
        UsageOf("firmware", "firmware takes check, or flash --yes [--file <zip or image>]", report);
        return;
    }
    const std::optional<std::string> file = invocation.Option("file");
    if (check && file) {
        UsageOf("firmware", "firmware check takes no --file", report);
        return;
    }
    if (flash && !invocation.yes) {
        UsageOf("firmware", "writing firmware replaces the mouse's program: confirm with --yes", report);
        return;
    }
    // An empty --file or "-" is refused because the image is read from a named file only.
    if (file && (file->empty() || *file == "-")) {
        UsageOf("firmware", "--file names the zip archive or image to write (not standard input)", report);
        return;
    }
    std::error_code error;
    // With an error_code, status does not throw; a missing file gives a status that fails exists()
    // and is left for CheckFirmwareFile to report.
    const std::filesystem::file_status status =
        file ? std::filesystem::status(*file, error) : std::filesystem::file_status{};
    // A directory passes this test and is refused by CheckFirmwareFile, whose ReadInput reports it
    // as a usage error.
    if (file && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status)) {
        UsageOf("firmware", "'" + *file + "' is not a regular file (a FIFO, device or socket)", report);
        return;
    }
    if (file) {
        if (const std::optional<FileProblem> problem = CheckFirmwareFile(*file)) {
            report.Fail(problem->exit_code, problem->message);
            return;
        }
    }
    // Started only after every check above, so a bad request never opens an update session.
    const auto run = UpdateSession::Start(invocation, report, true);
    if (!run) {
        return;
    }
    if (check) {
        if (run->Run(app::kTaskCheckFirmware)) {
            ReportCheck(*run, report);
        } else {
            // A check task that did not finish ends with exit 1, with no versions reported.
            report.Fail(kExitNotAcknowledged, "the check did not finish");
        }
    } else if (file) {
        FlashFile(*run, *file, report);
    } else {
        FlashFromServer(*run, report);
    }
}

}  // namespace mousedeck::ctl
