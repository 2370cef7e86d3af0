#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <utility>

#include "app/ui_call_poster.h"
#include "update/update_observer.h"

namespace mousedeck::app {

// Lets a front end implement its UpdateObserver on one thread: the checks,
// downloads and the flash call it on the device worker and the network
// queue's thread. Works as QueuedView does: a call made on the UI thread goes
// straight to the target, a call made elsewhere is posted with copies of its
// arguments, in order. Give both adapters the same post function, so their
// calls also keep the order in which they were posted.
//
// Synchronous: AskToInstallUpdate, the only call with an answer, asked only
// by the prompt routines the front end runs on the UI thread. Should it
// arrive on another thread, it is not asked and not waited for: it declines
// (false, the default) and is counted (Unanswered()).
class QueuedUpdateObserver final : public update::UpdateObserver {
public:
    // As QueuedView: `target` is used on the UI thread only and outlives this
    // object, which is destroyed on that thread after the calls have stopped.
    QueuedUpdateObserver(update::UpdateObserver& target, UiPost post,
                         std::thread::id ui_thread = std::this_thread::get_id());

    // Questions that came off the UI thread and were declined.
    std::size_t Unanswered() const { return poster_.Unanswered(); }

    void ShowAppUpdateStatus(const std::string& text) override { Post(&Observer::ShowAppUpdateStatus, text); }
    void EnableAppUpdateButton(bool enabled) override { Post(&Observer::EnableAppUpdateButton, enabled); }
    void OfferAppUpdate(const std::string& latest_version) override {
        Post(&Observer::OfferAppUpdate, latest_version);
    }
    bool AskToInstallUpdate(const std::string& title, const std::string& message) override;
    void ShowUpdateNotice(const std::string& title, const std::string& message) override {
        Post(&Observer::ShowUpdateNotice, title, message);
    }
    void OpenAppDownloadDialog() override { Post(&Observer::OpenAppDownloadDialog); }
    void ShowAppDownloadProgress(int percent, const std::string& status) override {
        Post(&Observer::ShowAppDownloadProgress, percent, status);
    }
    void EndForInstaller() override { Post(&Observer::EndForInstaller); }

    void ShowMouseFirmwareCaption(const std::string& text) override {
        Post(&Observer::ShowMouseFirmwareCaption, text);
    }
    void ShowReceiverFirmwareCaption(const std::string& text) override {
        Post(&Observer::ShowReceiverFirmwareCaption, text);
    }
    void ShowMouseFirmwareStatus(const std::string& text) override {
        Post(&Observer::ShowMouseFirmwareStatus, text);
    }
    void ShowReceiverFirmwareStatus(const std::string& text) override {
        Post(&Observer::ShowReceiverFirmwareStatus, text);
    }
    void EnableFirmwareButton(bool enabled) override { Post(&Observer::EnableFirmwareButton, enabled); }
    void EnableReceiverFirmwareButton(bool enabled) override {
        Post(&Observer::EnableReceiverFirmwareButton, enabled);
    }
    void OfferFirmwareUpdate(const std::string& latest_version) override {
        Post(&Observer::OfferFirmwareUpdate, latest_version);
    }
    void OpenFirmwareDialog() override { Post(&Observer::OpenFirmwareDialog); }
    void ShowFirmwareStep(int percent, const std::string& status) override {
        Post(&Observer::ShowFirmwareStep, percent, status);
    }
    void CloseFirmwareDialog() override { Post(&Observer::CloseFirmwareDialog); }
    void ShowExitWaitsForFlash() override { Post(&Observer::ShowExitWaitsForFlash); }

private:
    using Observer = update::UpdateObserver;

    template <typename Method, typename... Args>
    void Post(Method method, Args&&... args) {
        poster_.Call(target_, method, std::forward<Args>(args)...);
    }

    Observer& target_;
    UiCallPoster poster_;
};

}  // namespace mousedeck::app
