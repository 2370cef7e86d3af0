#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/user_view.h"
#include "app/window_rules.h"
#include "devices/device_description.h"

class QStackedWidget;

namespace mousedeck::app {
class Session;
}

namespace mousedeck::ui {

class ButtonsPage;
class LightingPage;
class MacrosPage;
class DeviceCardsView;
class DpiPopup;
class DevicePages;
class HeaderBar;
class InformationPage;
class PerformancePage;
class ProfileList;
class MessageBox;
class NoDeviceView;
class SettingsPage;
class TrayIcon;
class UiTexts;
class WaitNotice;

// The main window: the header over one of the views (no device, device
// cards, device pages, settings page). It is the core's view on the Qt
// thread (QueuedView hands it the worker's calls), and hands the user's
// actions to the core's page actions and controller.
class MainWindow : public QWidget, public app::UserView {
    Q_OBJECT
public:
    enum class View { kNoDevice, kCards, kPages, kSettings };

    MainWindow(app::Session& session, bool tray_available, QWidget* parent = nullptr);
    ~MainWindow() override;

    // After the session started: the parts that read the catalogue.
    void OnSessionStarted();

    View CurrentView() const;
    UiTexts& Texts() { return *texts_; }
    HeaderBar& Header() { return *header_; }
    DeviceCardsView& Cards() { return *cards_; }
    DevicePages& Pages() { return *pages_; }
    // The settings page once it was first opened, else null.
    SettingsPage* Settings() { return settings_; }
    TrayIcon* Tray() { return tray_; }
    WaitNotice& Notice() { return *wait_notice_; }

    // The first showing: normal, hidden in the tray, or minimised.
    void ShowAtStart(app::StartShow how);
    // Shown normally and in front (tray click, a second start).
    void ShowNormalAndRaise();
    void OpenSettings();
    void ReturnFromSettings();
    void RestoreDefaults();
    void ShowAbout();
    // The device pages, once the pages were first shown; else null.
    PerformancePage* Performance() { return performance_; }
    ButtonsPage* Buttons() { return buttons_; }
    MacrosPage* Macros() { return macros_; }
    LightingPage* Lighting() { return lighting_; }
    DpiPopup* Popup() { return dpi_popup_; }  // once a stage change showed it
    // How the pages choose a colour (the colour dialog; tests answer for it).
    void SetColourChooser(std::function<int(int colour, QWidget* parent)> chooser);
    // Ends the program: removes the tray icon, waits for a running firmware
    // flash while saying why, then says finished.
    void Exit();

    // app::UserView
    void ClearDeviceCards() override;
    void AddDeviceCard(const std::string& name, int device_type, const std::string& image_path) override;
    void ShowLightingTab(bool visible) override;
    void ShowPageOptions(const devices::PageOptions& options) override;
    void ShowAllCardsAbsent() override;
    void ShowCardState(int device_type, int connection_mode, int state) override;
    void ShowCardVersion(int device_type, int connection_mode, int release_number) override;
    void ShowCardBattery(int device_type, uint8_t first, uint8_t second) override;
    void ShowSelectedCard(int device_type) override;
    void ShowConnectionCaption(int text_number) override;
    void ShowNoDeviceView() override;
    void ShowDeviceList() override;
    void ShowDevicePages() override;
    void HideSettingsPage() override;
    void ShowMessage(int title_text, int message_text) override;
    void ClosePopups() override;
    void ShowUnsupportedDevice(uint16_t vendor_id, uint16_t product_id) override;
    void OnDatabaseReplaced(const std::string& original, const std::string& moved_to) override;
    void ShowProfileName(const std::string& display_name) override;
    void ShowTextsInLanguage(int lcid) override;
    void RefreshPage(app::Page page) override;
    void ShowDpiLimits(const protocol::SensorLimits& limits) override;
    void ShowDpiStageCount(int count) override;
    void ShowDpiStage(int index, int dpi) override;
    void ShowDpiPopup(int dpi) override;
    void ShowButtons(const std::vector<devices::DescriptionButton>& buttons) override;
    void ShowMousePicture(const std::string& image_path) override;
    void ShowBattery(uint8_t first, uint8_t second) override;
    void ShowSaveWait() override;
    app::MessageAnswer AskMessageBox(int title_text, int message_text, app::MessageButtons buttons) override;

    // Update status on the settings page (the update observer's calls).
    void ShowAppUpdateStatus(const QString& text);
    void EnableAppUpdateButton(bool enabled);

signals:
    void viewChanged(MainWindow::View view);
    // The program may end now (the user chose to exit).
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Retranslate();
    SettingsPage& EnsureSettingsPage();
    void EnsureDevicePages();
    void SwitchView(View view);
    void ShowCurrentView();
    void OnCardChosen(int device_type);
    void OnProfileClicked();
    void OnTrayProfileChosen(int profile);
    void UpdateTrayProfiles();
    void UpdateProductName();
    bool CurrentHasBattery() const;
    void RefreshPerformance();

    app::Session& session_;
    const QString skin_folder_;
    const bool tray_available_;
    UiTexts* texts_ = nullptr;
    HeaderBar* header_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    NoDeviceView* no_device_ = nullptr;
    DeviceCardsView* cards_ = nullptr;
    DevicePages* pages_ = nullptr;
    InformationPage* information_ = nullptr;
    PerformancePage* performance_ = nullptr;
    ButtonsPage* buttons_ = nullptr;
    MacrosPage* macros_ = nullptr;
    LightingPage* lighting_ = nullptr;
    // What the catalogue showed before the pages were made.
    std::vector<devices::DescriptionButton> pending_buttons_;
    QString pending_picture_;
    DpiPopup* dpi_popup_ = nullptr;
    SettingsPage* settings_ = nullptr;
    WaitNotice* wait_notice_ = nullptr;
    TrayIcon* tray_ = nullptr;
    ProfileList* profile_list_ = nullptr;  // made at its first opening
    std::vector<QPointer<MessageBox>> open_boxes_;
    View base_view_ = View::kNoDevice;  // what the device situation shows
    bool settings_open_ = false;
    int remembered_tab_ = 1;
    int lighting_tab_ = -1;
    devices::PageOptions options_;
    std::optional<int> battery_;
    std::function<int(int colour, QWidget* parent)> colour_chooser_;
    QString pending_update_status_;
    bool update_button_enabled_ = true;
    bool exiting_ = false;
    bool session_started_ = false;
};

}  // namespace mousedeck::ui
