#pragma once

namespace mousedeck::update {

// The worker jobs of the update layer; the controller runs each under a task
// code of its own.
enum class UpdateJob {
    kCheckApp,         // is a newer application on the server?
    kCheckFirmware,    // the mouse's firmware versions, and a newer firmware
    kDownloadApp,      // download the application installer and start it
    kUpgradeFirmware,  // download (or take the handed-over image) and flash it
};
inline constexpr UpdateJob kUpdateJobs[] = {UpdateJob::kCheckApp, UpdateJob::kCheckFirmware,
                                            UpdateJob::kDownloadApp, UpdateJob::kUpgradeFirmware};

}  // namespace mousedeck::update
