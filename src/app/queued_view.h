#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ui_call_poster.h"
#include "app/user_view.h"

namespace mousedeck::app {

// Lets a front end implement its UserView on one thread. The core calls this
// view on the user-interface, worker and hot-plug threads (see UserView); a
// call made on the UI thread goes straight to the target, a call made on any
// other thread is posted with copies of its arguments (UiCallPoster). The
// target sees every call on the UI thread, in the order each thread made
// them, and calls of different threads in the order they were posted.
//
// A call made on the UI thread runs at once, so it may come before a call
// another thread posted earlier that has not run yet. The two were made
// concurrently in the core too (a routine runs while the user acts); what
// one routine shows always comes from one thread and keeps its order.
//
// Synchronous: AskMessageBox, the only call with an answer. The core asks it
// only from entry points on the UI thread (a routine on the worker never
// asks), so it goes straight to the target and the target may answer
// modally. Should one arrive on another thread, it is not asked and not
// waited for: it answers kSecondButton, what a box closed without a choice
// answers and every caller takes as "no", and is counted (Unanswered()).
//
// ShowDpiLimits copies SensorLimits, whose captions are views of the
// sensor table's static texts (protocol::LimitsOf).
class QueuedView final : public UserView {
public:
    // `target` is used on the UI thread only and must outlive this object;
    // `ui_thread` is the thread whose calls go straight through. Destroy this
    // object on that thread once the core makes no more calls (after the
    // controller stopped): calls still queued then are dropped.
    QueuedView(UserView& target, UiPost post, std::thread::id ui_thread = std::this_thread::get_id());

    // Questions that came off the UI thread and were answered by default.
    std::size_t Unanswered() const { return poster_.Unanswered(); }

    // devices::CatalogueView
    void ClearDeviceCards() override { Post(&UserView::ClearDeviceCards); }
    void AddDeviceCard(const std::string& name, int device_type, const std::string& image_path) override {
        Post(&UserView::AddDeviceCard, name, device_type, image_path);
    }
    void ShowTitleCaption(const std::string& caption) override { Post(&UserView::ShowTitleCaption, caption); }
    void ShowMousePicture(const std::string& image_path) override {
        Post(&UserView::ShowMousePicture, image_path);
    }
    void ShowLightingTab(bool visible) override { Post(&UserView::ShowLightingTab, visible); }
    void ShowPageOptions(const devices::PageOptions& options) override {
        Post(&UserView::ShowPageOptions, options);
    }
    void ShowButtons(const std::vector<devices::DescriptionButton>& buttons) override {
        Post(&UserView::ShowButtons, buttons);
    }

    // discovery::DiscoveryView
    void ShowAllCardsAbsent() override { Post(&UserView::ShowAllCardsAbsent); }
    void ShowCardState(int device_type, int connection_mode, int state) override {
        Post(&UserView::ShowCardState, device_type, connection_mode, state);
    }
    void ShowCardVersion(int device_type, int connection_mode, int release_number) override {
        Post(&UserView::ShowCardVersion, device_type, connection_mode, release_number);
    }
    void ShowCardBattery(int device_type, uint8_t first, uint8_t second) override {
        Post(&UserView::ShowCardBattery, device_type, first, second);
    }
    void ShowSelectedCard(int device_type) override { Post(&UserView::ShowSelectedCard, device_type); }
    void ShowConnectionCaption(int text_number) override {
        Post(&UserView::ShowConnectionCaption, text_number);
    }
    void ShowNoDeviceView() override { Post(&UserView::ShowNoDeviceView); }
    void ShowDeviceList() override { Post(&UserView::ShowDeviceList); }
    void ShowDevicePages() override { Post(&UserView::ShowDevicePages); }
    void HideSettingsPage() override { Post(&UserView::HideSettingsPage); }
    void ShowMessage(int title_text, int message_text) override {
        Post(&UserView::ShowMessage, title_text, message_text);
    }
    void ClosePopups() override { Post(&UserView::ClosePopups); }
    void ShowUnsupportedDevice(uint16_t vendor_id, uint16_t product_id) override {
        Post(&UserView::ShowUnsupportedDevice, vendor_id, product_id);
    }

    // store::StoreEvents, store::ProfileView
    void OnDatabaseReplaced(const std::string& original, const std::string& moved_to) override {
        Post(&UserView::OnDatabaseReplaced, original, moved_to);
    }
    void ShowProfileName(const std::string& display_name) override {
        Post(&UserView::ShowProfileName, display_name);
    }

    // shell::LanguageObserver
    void ShowTextsInLanguage(int lcid) override { Post(&UserView::ShowTextsInLanguage, lcid); }

    // UserView
    void RefreshPage(Page page) override { Post(&UserView::RefreshPage, page); }
    void ShowBattery(uint8_t first, uint8_t second) override { Post(&UserView::ShowBattery, first, second); }
    void ShowDpiLimits(const protocol::SensorLimits& limits) override {
        Post(&UserView::ShowDpiLimits, limits);
    }
    void ShowDpiStageCount(int count) override { Post(&UserView::ShowDpiStageCount, count); }
    void ShowDpiStage(int index, int dpi) override { Post(&UserView::ShowDpiStage, index, dpi); }
    void ShowDpiPopup(int dpi) override { Post(&UserView::ShowDpiPopup, dpi); }
    void ShowSaveWait() override { Post(&UserView::ShowSaveWait); }
    MessageAnswer AskMessageBox(int title_text, int message_text, MessageButtons buttons) override;
    void ShowDeviceConnected(int device_type, int connection_mode) override {
        Post(&UserView::ShowDeviceConnected, device_type, connection_mode);
    }
    void ShowDeviceLost(int device_type) override { Post(&UserView::ShowDeviceLost, device_type); }
    void OnTaskFinished(const TaskReport& report) override { Post(&UserView::OnTaskFinished, report); }

private:
    template <typename Method, typename... Args>
    void Post(Method method, Args&&... args) {
        poster_.Call(target_, method, std::forward<Args>(args)...);
    }

    UserView& target_;
    UiCallPoster poster_;
};

}  // namespace mousedeck::app
