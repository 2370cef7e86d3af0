/*
 * Stands in for every UserView and UpdateObserver callback by turning each call into one text
 * line, which Add builds and stores in calls together with the calling thread's id. Add writes the
 * method name and then each argument after a single space. Bools therefore come out as 1 or 0,
 * enums cast to int as numbers, and bytes widened to int as decimal values rather than characters.
 * The two questions, AskMessageBox and AskToInstallUpdate, record themselves and then return
 * whatever answer and install hold at that moment, so a test sets those fields before the call it
 * expects. Lines gives the same record as plain text.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/user_view.h"
#include "update/update_observer.h"

namespace mousedeck::app::test {

// Overrides every call of UserView and UpdateObserver and records each as
// "<method> <arguments>" with the thread it came on. Deliberately unlocked:
// it stands for widgets, which only the UI thread may touch, so a call from
// another thread shows up under ThreadSanitizer.
class EveryCallRecorder : public UserView, public update::UpdateObserver {
public:
    // One recorded call: the formatted text and the id of the thread that made it, so a check can
    // tell which thread each call came on.
    struct Call {
        std::string line;
        std::thread::id thread;
    };

    // Add only appends, so entries keep the order in which the calls arrived.
    std::vector<Call> calls;
    // Returned unchanged by AskMessageBox for every question, whatever its buttons; by default the
    // first button is chosen.
    MessageAnswer answer = MessageAnswer::kFirstButton;  // what the user "chooses"
    // Returned by AskToInstallUpdate; true by default, so an offered update is accepted unless a
    // test sets it to false.
    bool install = true;

    std::vector<std::string> Lines() const;

    // devices::CatalogueView
    void ClearDeviceCards() override { Add("ClearDeviceCards"); }
    void AddDeviceCard(const std::string& name, int type, const std::string& image) override {
        Add("AddDeviceCard", name, type, image);
    }
    void ShowTitleCaption(const std::string& caption) override { Add("ShowTitleCaption", caption); }
    void ShowMousePicture(const std::string& image) override { Add("ShowMousePicture", image); }
    void ShowLightingTab(bool visible) override { Add("ShowLightingTab", visible); }
    // The four flags print as 1 or 0 in this order, e.g. ShowPageOptions 1 0 1 1.
    void ShowPageOptions(const devices::PageOptions& o) override {
        Add("ShowPageOptions", o.show_dpi_tips, o.show_save_tips, o.show_lod, o.show_sensor);
    }
    void ShowButtons(const std::vector<devices::DescriptionButton>& buttons) override;
    // discovery::DiscoveryView
    void ShowAllCardsAbsent() override { Add("ShowAllCardsAbsent"); }
    void ShowCardState(int type, int mode, int state) override { Add("ShowCardState", type, mode, state); }
    void ShowCardVersion(int type, int mode, int release) override {
        Add("ShowCardVersion", type, mode, release);
    }
    // The bytes are widened to int so they print as numbers: 0x64 becomes 100, not a character.
    void ShowCardBattery(int type, uint8_t first, uint8_t second) override {
        Add("ShowCardBattery", type, int{first}, int{second});
    }
    void ShowSelectedCard(int type) override { Add("ShowSelectedCard", type); }
    void ShowConnectionCaption(int text) override { Add("ShowConnectionCaption", text); }
    void ShowNoDeviceView() override { Add("ShowNoDeviceView"); }
    void ShowDeviceList() override { Add("ShowDeviceList"); }
    void ShowDevicePages() override { Add("ShowDevicePages"); }
    void HideSettingsPage() override { Add("HideSettingsPage"); }
    void ShowMessage(int title, int message) override { Add("ShowMessage", title, message); }
    void ClosePopups() override { Add("ClosePopups"); }
    void ShowUnsupportedDevice(uint16_t vendor, uint16_t product) override {
        Add("ShowUnsupportedDevice", int{vendor}, int{product});
    }
    // store::StoreEvents, store::ProfileView, shell::LanguageObserver
    void OnDatabaseReplaced(const std::string& original, const std::string& moved_to) override {
        Add("OnDatabaseReplaced", original, moved_to);
    }
    void ShowProfileName(const std::string& name) override { Add("ShowProfileName", name); }
    void ShowTextsInLanguage(int lcid) override { Add("ShowTextsInLanguage", lcid); }
    // UserView
    void RefreshPage(Page page) override { Add("RefreshPage", static_cast<int>(page)); }
    void ShowBattery(uint8_t first, uint8_t second) override { Add("ShowBattery", int{first}, int{second}); }
    // An absent slider offset prints as -1; the captions are turned into std::string before
    // printing.
    void ShowDpiLimits(const protocol::SensorLimits& l) override {
        Add("ShowDpiLimits", l.min_dpi, l.max_dpi, l.slider_positions, l.slider_offset.value_or(-1),
            std::string(l.min_caption), std::string(l.max_caption));
    }
    void ShowDpiStageCount(int count) override { Add("ShowDpiStageCount", count); }
    void ShowDpiStage(int index, int dpi) override { Add("ShowDpiStage", index, dpi); }
    void ShowDpiPopup(int dpi) override { Add("ShowDpiPopup", dpi); }
    void ShowSaveWait() override { Add("ShowSaveWait"); }
    // The question is recorded with its buttons as an int before the scripted answer is returned.
    MessageAnswer AskMessageBox(int title, int message, MessageButtons buttons) override {
        Add("AskMessageBox", title, message, static_cast<int>(buttons));
        return answer;
    }
    void ShowDeviceConnected(int type, int mode) override { Add("ShowDeviceConnected", type, mode); }
    void ShowDeviceLost(int type) override { Add("ShowDeviceLost", type); }
    void OnTaskFinished(const TaskReport& r) override {
        Add("OnTaskFinished", r.code, static_cast<int>(r.outcome));
    }
    // update::UpdateObserver
    void ShowAppUpdateStatus(const std::string& text) override { Add("ShowAppUpdateStatus", text); }
    void EnableAppUpdateButton(bool enabled) override { Add("EnableAppUpdateButton", enabled); }
    void OfferAppUpdate(const std::string& version) override { Add("OfferAppUpdate", version); }
    bool AskToInstallUpdate(const std::string& title, const std::string& message) override {
        Add("AskToInstallUpdate", title, message);
        return install;
    }
    void ShowUpdateNotice(const std::string& title, const std::string& message) override {
        Add("ShowUpdateNotice", title, message);
    }
    void OpenAppDownloadDialog() override { Add("OpenAppDownloadDialog"); }
    void ShowAppDownloadProgress(int percent, const std::string& status) override {
        Add("ShowAppDownloadProgress", percent, status);
    }
    void EndForInstaller() override { Add("EndForInstaller"); }
    void ShowMouseFirmwareCaption(const std::string& text) override { Add("ShowMouseFirmwareCaption", text); }
    void ShowReceiverFirmwareCaption(const std::string& text) override {
        Add("ShowReceiverFirmwareCaption", text);
    }
    void ShowMouseFirmwareStatus(const std::string& text) override { Add("ShowMouseFirmwareStatus", text); }
    void ShowReceiverFirmwareStatus(const std::string& text) override {
        Add("ShowReceiverFirmwareStatus", text);
    }
    void EnableFirmwareButton(bool enabled) override { Add("EnableFirmwareButton", enabled); }
    void EnableReceiverFirmwareButton(bool enabled) override { Add("EnableReceiverFirmwareButton", enabled); }
    void OfferFirmwareUpdate(const std::string& version) override { Add("OfferFirmwareUpdate", version); }
    void OpenFirmwareDialog() override { Add("OpenFirmwareDialog"); }
    void ShowFirmwareStep(int percent, const std::string& status) override {
        Add("ShowFirmwareStep", percent, status);
    }
    void CloseFirmwareDialog() override { Add("CloseFirmwareDialog"); }
    void ShowExitWaitsForFlash() override { Add("ShowExitWaitsForFlash"); }

private:
    // Builds the line with a fold over the arguments, each after one space; with no arguments the
    // line is just the method name, e.g. ShowAllCardsAbsent.
    template <typename... Args>
    void Add(const char* method, const Args&... args) {
        std::ostringstream line;
        line << method;
        ((line << ' ' << args), ...);
        // The thread id is taken here, on whichever thread made the call, not when the record is
        // read.
        calls.push_back({line.str(), std::this_thread::get_id()});
    }
};

}  // namespace mousedeck::app::test
