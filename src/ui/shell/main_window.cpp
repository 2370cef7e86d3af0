/*
 * Switches among the no-device view, the device cards, the device pages and the settings page
 * under a header bar, and carries out the core's calls that show device state. The device pages
 * and the settings page are built on first use. Data the core sends before then, such as buttons,
 * picture and update status, is kept in pending fields and handed over when the page is made.
 * Settings sits over a base view: settings_open_ decides CurrentView, and closing it returns to
 * the base view and the remembered tab. Exit waits, with polling, while the update guard runs.
 */
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QIcon>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/profile_names.h"
#include "app/session.h"
#include "app/task_code.h"
#include "app/window_rules.h"
#include "devices/device_catalogue.h"
#include "hid/device_manager.h"
#include "ui/pages/buttons/buttons_page.h"
#include "ui/pages/information/information_page.h"
#include "ui/pages/lighting/lighting_page.h"
#include "ui/pages/macros/macros_page.h"
#include "ui/pages/performance/dpi_popup.h"
#include "ui/pages/performance/performance_page.h"
#include "ui/pages/performance/pointer_settings_group.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/device_card.h"
#include "ui/shell/device_cards_view.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/message_box.h"
#include "ui/shell/no_device_view.h"
#include "ui/shell/profile_list.h"
#include "ui/shell/settings_page.h"
#include "ui/shell/tray_icon.h"
#include "ui/shell/ui_texts.h"
#include "ui/shell/wait_notice.h"
#include "ui/widgets/colour_picker.h"

namespace mousedeck::ui {
namespace {

constexpr int kUnsupportedText = 832;
constexpr int kNoticeTitle = 576;
constexpr int kExitWaitsText = 828;
constexpr int kReceiverMode = 1;
constexpr int kWiredMode = 0;
// A battery byte above this is not a level (an offline mouse, a placeholder).
constexpr int kHighestLevel = 100;

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

MainWindow::MainWindow(app::Session& session, bool tray_available, QWidget* parent)
    : QWidget(parent),
      session_(session),
      skin_folder_(QString::fromStdString(session.Paths().SkinFolder("default").string())),
      tray_available_(tray_available) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(Qs(session.Paths().DeviceName()));
    setWindowIcon(QIcon(skin_folder_ + QStringLiteral("/app_icon.svg")));
    // The texts object is made first because the header and every view take it in their
    // constructors.
    texts_ = new UiTexts(session, this);
    header_ = new HeaderBar(*texts_, skin_folder_, this);
    stack_ = new QStackedWidget(this);
    no_device_ = new NoDeviceView(*texts_, skin_folder_, stack_);
    cards_ = new DeviceCardsView(*texts_, stack_);
    pages_ = new DevicePages(*texts_, stack_);
    stack_->addWidget(no_device_);
    stack_->addWidget(cards_);
    stack_->addWidget(pages_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(stack_, 1);
    wait_notice_ = new WaitNotice(*texts_, this);

    // The default chooser opens ColourPicker. The performance page reaches the chooser only
    // through the lambda in EnsureDevicePages, so a chooser set later with SetColourChooser still
    // takes effect.
    colour_chooser_ = [this](int colour, QWidget* owner) {
        return ColourPicker::Pick(*texts_, colour, owner);
    };
    connect(texts_, &UiTexts::languageChanged, this, [this] { Retranslate(); });
    connect(cards_, &DeviceCardsView::cardChosen, this, &MainWindow::OnCardChosen);
    connect(pages_, &DevicePages::homeChosen, this, [this] { SwitchView(View::kCards); });
    // Home is never remembered, so returning from settings goes back to the last page tab.
    connect(pages_, &DevicePages::tabChanged, this, [this](int tab) {
        if (tab != DevicePages::kHomeTab) {
            remembered_tab_ = tab;
        }
    });
    connect(header_, &HeaderBar::settingsClicked, this, &MainWindow::OpenSettings);
    connect(header_, &HeaderBar::restoreDefaultsClicked, this, &MainWindow::RestoreDefaults);
    connect(header_, &HeaderBar::profileClicked, this, &MainWindow::OnProfileClicked);

    // Default 1300 x 788, never larger than the screen.
    QSize size(1300, 788);
    // For example, an available area of 1280 x 720 scaled by 0.95 is 1216 x 684, so the window
    // opens at that size instead of 1300 x 788. The minimum size is also held within the starting
    // size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableSize() * 0.95);
    }
    resize(size);
    setMinimumSize(QSize(800, 560).boundedTo(size));
    SwitchView(View::kNoDevice);
}

MainWindow::~MainWindow() = default;

void MainWindow::OnSessionStarted() {
    session_started_ = true;
    // A tray icon is made only after the session starts and only when a tray is available;
    // otherwise tray_ stays null, and each tray call below checks it.
    if (tray_available_) {
        tray_ = new TrayIcon(*texts_, windowIcon(), Qs(session_.Paths().DeviceName()), this);
        connect(tray_, &TrayIcon::showWindowRequested, this, &MainWindow::ShowNormalAndRaise);
        connect(tray_, &TrayIcon::exitRequested, this, &MainWindow::Exit);
        connect(tray_, &TrayIcon::profileChosen, this, &MainWindow::OnTrayProfileChosen);
        UpdateTrayProfiles();
        tray_->Show();
    }
    UpdateProductName();
}

void MainWindow::EnsureDevicePages() {
    // The pages are built only once, with a non-null buttons_ marking it done. Before the session
    // starts, nothing is built.
    if (buttons_ != nullptr || !session_started_) {
        return;
    }
    // Made when the pages are first shown: the start shows the cards sooner
    // and keeps a window that stays on the cards (or in the tray) small.
    app::ApplicationController& controller = session_.Controller();
    // The pages get a question function that returns true only when the first button of the
    // message box is chosen.
    const auto ask = [this](int title, int message, bool two_buttons) {
        return AskMessageBox(title, message, two_buttons ? app::MessageButtons::kOkCancel : app::MessageButtons::kOk) ==
               app::MessageAnswer::kFirstButton;
    };
    // Tabs in reading order.
    buttons_ = new ButtonsPage(*texts_, controller, skin_folder_, ask);
    // Buttons and a picture that arrived before the pages existed are applied now.
    if (!pending_buttons_.empty()) {
        buttons_->SetButtons(pending_buttons_);
    }
    if (!pending_picture_.isEmpty()) {
        buttons_->SetPicture(pending_picture_);
    }
    pages_->AddPage(buttons_);
    performance_ = new PerformancePage(*texts_, controller, [this](int colour, QWidget* parent) {
        return colour_chooser_ ? colour_chooser_(colour, parent) : 0;
    });
    performance_->AddSideGroup(new PointerSettingsGroup(*texts_, skin_folder_));
    pages_->AddPage(performance_);
    macros_ = new MacrosPage(*texts_, controller, ask);
    // The buttons page's macro list follows every new, renamed, deleted or imported macro.
    connect(macros_, &MacrosPage::macrosChanged, this, [this] { buttons_->Refresh(); });
    pages_->AddPage(macros_);
    lighting_ = new LightingPage(*texts_, controller);
    pages_->AddPage(lighting_);
    // The lighting tab's number is read just after its page is added: Home is 0, and Buttons,
    // Performance and Macros come before it, so the number is 4. ShowLightingTab does nothing
    // until the number is above zero.
    lighting_tab_ = pages_->PageCount();
    information_ = new InformationPage(*texts_, controller);
    pages_->AddPage(information_);
    connect(information_, &InformationPage::restoreDefaultsClicked, this, &MainWindow::RestoreDefaults);
    pages_->SetTabShown(lighting_tab_, controller.Description().lighting);
    performance_->Refresh();
    macros_->Refresh();
    lighting_->Refresh();
    information_->Refresh();
}

MainWindow::View MainWindow::CurrentView() const {
    // The settings flag covers the base view without changing it, so closing settings falls back
    // to the view the core last chose.
    return settings_open_ ? View::kSettings : base_view_;
}

void MainWindow::SwitchView(View view) {
    base_view_ = view;
    ShowCurrentView();
}

void MainWindow::ShowCurrentView() {
    const View view = CurrentView();
    switch (view) {
        case View::kNoDevice:
            stack_->setCurrentWidget(no_device_);
            break;
        case View::kCards:
            stack_->setCurrentWidget(cards_);
            break;
        case View::kPages:
            stack_->setCurrentWidget(pages_);
            break;
        case View::kSettings:
            stack_->setCurrentWidget(settings_);
            break;
    }
    // The header follows every view change: device controls only on the pages, the settings button
    // everywhere except on settings, and the battery worked out again for the current device.
    header_->ShowDeviceControls(view == View::kPages);
    header_->SetBattery(battery_, CurrentHasBattery());
    header_->ShowSettingsButton(view != View::kSettings);
    emit viewChanged(view);
}

void MainWindow::SetColourChooser(std::function<int(int colour, QWidget* parent)> chooser) {
    colour_chooser_ = std::move(chooser);
}

void MainWindow::ShowAtStart(app::StartShow how) {
    switch (how) {
        case app::StartShow::kNormal:
            show();
            break;
        case app::StartShow::kTray:
            // Nothing is shown here; the window appears when the tray icon asks for it.
            break;  // the tray icon brings it
        case app::StartShow::kMinimised:
            showMinimized();
            break;
    }
}

void MainWindow::ShowNormalAndRaise() {
    if (isMinimized()) {
        // The minimised flag is cleared first, and then showNormal, raise and activate bring the
        // window forward from either a minimised or a hidden state.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    showNormal();
    raise();
    activateWindow();
}

SettingsPage& MainWindow::EnsureSettingsPage() {
    if (settings_ != nullptr) {
        return *settings_;
    }
    // Made when first opened: the start shows the cards sooner.
    settings_ = new SettingsPage(*texts_, session_, tray_available_, stack_);
    stack_->addWidget(settings_);
    // A status text and a button state sent before the page existed are applied from the stored
    // values.
    settings_->SetUpdateStatus(pending_update_status_);
    settings_->EnableUpdateButton(update_button_enabled_);
    connect(settings_, &SettingsPage::returnClicked, this, &MainWindow::ReturnFromSettings);
    connect(settings_, &SettingsPage::restoreDefaultsClicked, this, &MainWindow::RestoreDefaults);
    connect(settings_, &SettingsPage::aboutClicked, this, &MainWindow::ShowAbout);
    connect(settings_, &SettingsPage::updateCheckClicked, this,
            [this] { session_.Controller().PushTask(app::kTaskCheckAppUpdate); });
    connect(settings_, &SettingsPage::languageChosen, this,
            [this](int lcid) { session_.Controller().ChooseLanguage(lcid); });
    connect(settings_, &SettingsPage::linkClicked, this,
            [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); });
    return *settings_;
}

void MainWindow::OpenSettings() {
    // Without a controller the settings page has nothing to load, so the click is ignored.
    if (!session_.HasController()) {
        return;
    }
    EnsureSettingsPage().Load();
    settings_open_ = true;
    ShowCurrentView();
    settings_->setFocus();
}

void MainWindow::ReturnFromSettings() {
    settings_open_ = false;
    if (base_view_ == View::kPages) {
        // The tab bar goes back to the remembered tab through ShowTab, so this move emits neither
        // tabChanged nor homeChosen.
        pages_->ShowTab(remembered_tab_);
    }
    ShowCurrentView();
}

void MainWindow::RestoreDefaults() {
    session_.Controller().Actions().FactoryReset();
}

void MainWindow::ShowAbout() {
    const auto wired = session_.Controller().Devices().ReleaseNumberOf(kWiredMode);
    AboutDialog about(*texts_, skin_folder_, wired, Qs(session_.Controller().Catalogue().Software().version),
                      this);
    about.exec();
}

void MainWindow::Exit() {
    // A second Exit, for example from the tray while the update wait runs, returns at once.
    if (exiting_) {
        return;
    }
    exiting_ = true;
    if (tray_ != nullptr) {
        tray_->Remove();
    }
    update::UpdateService* updates = session_.Updates();
    // While an update is running, the program stays. A timer checks every 200 ms and emits
    // finished once the guard stops running. The notice box deletes itself when it is closed.
    if (updates != nullptr && updates->Guard().Running()) {
        // The flash must not be cut off: say why the program stays, and end
        // once the mouse has its firmware.
        ShowNormalAndRaise();
        auto* box = new MessageBox(*texts_, kNoticeTitle, kExitWaitsText, app::MessageButtons::kOk, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, updates, poll] {
            if (!updates->Guard().Running()) {
                poll->stop();
                emit finished();
            }
        });
        poll->start(200);
        return;
    }
    emit finished();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once Exit has begun, the close is accepted.
    if (exiting_) {
        event->accept();
        return;
    }
    const int exit_mode = session_.Settings().ReadRegistryNumber(shell::kExitModeValue);
    const bool tray = tray_ != nullptr && tray_->Shown();
    // In each case the close event is ignored. The chosen action hides the window, minimises it,
    // or goes through Exit, which ends the program by emitting finished.
    switch (app::ChooseCloseAction(exit_mode, tray)) {
        case app::CloseAction::kHideToTray:
            event->ignore();
            hide();
            return;
        case app::CloseAction::kMinimise:
            event->ignore();
            showMinimized();
            return;
        case app::CloseAction::kExit:
            event->ignore();
            Exit();
            return;
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A notice that is already visible is shown again after the resize; a hidden one stays hidden.
    if (wait_notice_->isVisible()) {
        wait_notice_->ShowFor();
    }
}

void MainWindow::Retranslate() {
    header_->Retranslate();
    // A profile that keeps its default name is named in the new language.
    if (session_.HasController()) {
        // Profile numbers start at 1, so profile 2 takes names[1]. A number out of range leaves
        // the header's profile name as it was.
        const std::vector<std::string> names = app::ProfileDisplayNames(session_.Controller());
        const int current = session_.Controller().CurrentProfile();
        if (current >= 1 && current <= static_cast<int>(names.size())) {
            header_->SetProfileName(Qs(names[static_cast<std::size_t>(current - 1)]));
        }
    }
    no_device_->Retranslate();
    cards_->Retranslate();
    pages_->Retranslate();
    wait_notice_->Retranslate();
    // Load follows Retranslate, so the page reads its values again after its texts change.
    if (settings_ != nullptr) {
        settings_->Retranslate();
        settings_->Load();
    }
    if (tray_ != nullptr) {
        tray_->Retranslate();
        UpdateTrayProfiles();
    }
}

void MainWindow::OnCardChosen(int device_type) {
    session_.Controller().ChooseDeviceCard(device_type);
}

void MainWindow::OnProfileClicked() {
    app::ApplicationController& controller = session_.Controller();
    // The controller decides whether the list may open. The list is made once and reused, and any
    // change to it updates the tray menu.
    if (!controller.Actions().OpenProfileList()) {
        return;
    }
    if (profile_list_ == nullptr) {
        profile_list_ = new ProfileList(*texts_, controller, *this, this);
        connect(profile_list_, &ProfileList::profilesChanged, this, &MainWindow::UpdateTrayProfiles);
    }
    profile_list_->Open(header_->ProfileButton());
}

void MainWindow::OnTrayProfileChosen(int profile) {
    app::ApplicationController& controller = session_.Controller();
    // A choice made from the tray goes through the same gate as the header button. The tray menu
    // is rebuilt either way, so it shows the profile that is actually active.
    if (controller.Actions().OpenProfileList()) {
        controller.Actions().MakeProfileActive(profile);
    }
    UpdateTrayProfiles();
}

void MainWindow::UpdateTrayProfiles() {
    if (tray_ == nullptr) {
        return;
    }
    QStringList names;
    for (const std::string& name : app::ProfileDisplayNames(session_.Controller())) {
        names << Qs(name);
    }
    tray_->SetProfiles(names, session_.Controller().CurrentProfile());
}

void MainWindow::UpdateProductName() {
    if (!session_.HasController()) {
        return;
    }
    const devices::CatalogueMouse* mouse =
        session_.Controller().Catalogue().FindMouse(session_.Controller().CurrentDeviceType());
    // A device type missing from the catalogue shows the program's device name instead.
    header_->SetProductName(mouse != nullptr ? Qs(mouse->name) : Qs(session_.Paths().DeviceName()));
}

bool MainWindow::CurrentHasBattery() const {
    // A product has a battery only when the catalogue lists a receiver mode for its type.
    return session_.HasController() &&
           session_.Controller().Catalogue().HasReceiverMode(session_.Controller().CurrentDeviceType());
}

// --- the core's calls ---

void MainWindow::ClearDeviceCards() {
    cards_->Clear();
}

void MainWindow::AddDeviceCard(const std::string& name, int device_type, const std::string& image_path) {
    std::vector<int> modes;
    // Each catalogue mode entry for this device type adds its value once, in catalogue order; a
    // repeated value is skipped.
    for (const devices::CatalogueMode& mode : session_.Controller().Catalogue().Modes()) {
        if (mode.device_type == device_type &&
            std::find(modes.begin(), modes.end(), mode.value) == modes.end()) {
            modes.push_back(mode.value);
        }
    }
    // A product with no listed mode is treated as wired only, so its card gets no battery.
    if (modes.empty()) {
        modes = {kWiredMode};
    }
    const bool battery = std::find(modes.begin(), modes.end(), kReceiverMode) != modes.end();
    cards_->AddCard(device_type, Qs(name), Qs(image_path), modes, battery);
}

void MainWindow::ShowLightingTab(bool visible) {
    // A value of zero means the pages are not built yet. The tab's visibility is then set from the
    // description when they are built.
    if (lighting_tab_ > 0) {
        pages_->SetTabShown(lighting_tab_, visible);
    }
}

void MainWindow::ShowPageOptions(const devices::PageOptions& options) {
    options_ = options;
    RefreshPerformance();  // its groups follow the description
}

void MainWindow::ShowAllCardsAbsent() {
    for (const devices::CatalogueMouse& mouse : session_.Controller().Catalogue().Mice()) {
        // Only catalogue mice that have a card are marked absent; a mouse without a card is
        // skipped.
        if (DeviceCard* card = cards_->Card(mouse.device_type)) {
            card->SetAllAbsent();
        }
    }
}

void MainWindow::ShowCardState(int device_type, int connection_mode, int state) {
    if (DeviceCard* card = cards_->Card(device_type)) {
        card->SetModeState(connection_mode, state);
    }
}

void MainWindow::ShowCardVersion(int device_type, int connection_mode, int release_number) {
    if (DeviceCard* card = cards_->Card(device_type)) {
        card->SetVersion(connection_mode, release_number);
    }
}

void MainWindow::ShowCardBattery(int device_type, uint8_t /*first*/, uint8_t second) {
    // The card is handed identity bytes 12 then 13; 13 is the level.
    if (DeviceCard* card = cards_->Card(device_type)) {
        // A level byte from 0 to 100 is shown; a larger byte, such as 255, becomes no level.
        card->SetBattery(second <= kHighestLevel ? std::optional<int>(second) : std::nullopt);
    }
}

void MainWindow::ShowSelectedCard(int device_type) {
    cards_->SelectCard(device_type);
    UpdateProductName();
}

void MainWindow::ShowConnectionCaption(int text_number) {
    header_->SetCaption(text_number);
}

void MainWindow::ShowNoDeviceView() {
    // Setting Home through ShowTab emits nothing, so this does not set off the homeChosen switch
    // to the cards.
    pages_->ShowTab(DevicePages::kHomeTab);
    SwitchView(View::kNoDevice);
}

void MainWindow::ShowDeviceList() {
    SwitchView(View::kCards);
}

void MainWindow::ShowDevicePages() {
    EnsureDevicePages();
    UpdateProductName();
    // The pages always open on the Buttons tab. That tab is also where returning from settings
    // goes until another tab is chosen.
    remembered_tab_ = DevicePages::kButtonsTab;
    pages_->ShowTab(DevicePages::kButtonsTab);
    SwitchView(View::kPages);
    // information_ is still null if EnsureDevicePages returned before the session started.
    if (information_ != nullptr) {
        information_->Refresh();
    }
}

void MainWindow::HideSettingsPage() {
    settings_open_ = false;
    ShowCurrentView();
}

void MainWindow::ShowMessage(int title_text, int message_text) {
    AskMessageBox(title_text, message_text, app::MessageButtons::kOk);
}

app::MessageAnswer MainWindow::AskMessageBox(int title_text, int message_text, app::MessageButtons buttons) {
    // A hidden window is not used as the parent, so the box is not tied to a window that is in the
    // tray.
    MessageBox box(*texts_, title_text, message_text, buttons, isVisible() ? this : nullptr);
    // The box is tracked while exec runs, so ClosePopups can reject it. Afterwards its entry is
    // removed, along with any pointers to boxes already gone.
    open_boxes_.emplace_back(&box);
    const int result = box.exec();
    std::erase_if(open_boxes_,
                  [&box](const QPointer<MessageBox>& open) { return open.isNull() || open == &box; });
    // Accepted maps to the first button. Anything else, including a rejection from ClosePopups,
    // maps to the second.
    return result == QDialog::Accepted ? app::MessageAnswer::kFirstButton : app::MessageAnswer::kSecondButton;
}

void MainWindow::ClosePopups() {
    if (macros_ != nullptr) {
        macros_->StopRecording();  // the mouse came or went: a recording ends with the pop-ups
    }
    for (const QPointer<MessageBox>& box : open_boxes_) {
        if (!box.isNull()) {
            box->reject();  // as "cancel"
        }
    }
    // Popups are closed one at a time until no popup is active.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    wait_notice_->hide();
}

void MainWindow::ShowUnsupportedDevice(uint16_t vendor_id, uint16_t product_id) {
    auto* box = new MessageBox(*texts_, kNoticeTitle, kUnsupportedText, app::MessageButtons::kOk, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The title shows both ids as four-digit hex: vendor 0x1234 and product 0xab give 1234:00ab.
    box->setWindowTitle(QStringLiteral("%1:%2")
                            .arg(vendor_id, 4, 16, QLatin1Char('0'))
                            .arg(product_id, 4, 16, QLatin1Char('0')));
    // The box is non-modal and deletes itself when closed, so it does not block and this call
    // returns at once.
    box->setModal(false);
    box->show();
}

void MainWindow::OnDatabaseReplaced(const std::string& original, const std::string& moved_to) {
    qWarning("mousedeck: the settings database %s could not be read; it was kept as %s and a new one made",
             original.c_str(), moved_to.c_str());
}

void MainWindow::ShowProfileName(const std::string& display_name) {
    header_->SetProfileName(Qs(display_name));
    UpdateTrayProfiles();
}

void MainWindow::ShowTextsInLanguage(int lcid) {
    texts_->AnnounceLanguage(lcid);
}

void MainWindow::RefreshPage(app::Page page) {
    switch (page) {
        case app::Page::kInformation:
            if (information_ != nullptr) {
                information_->Refresh();
            }
            break;
        case app::Page::kPerformance:
        // A change in the DPI area refreshes the whole performance page.
        case app::Page::kDpiArea:
            RefreshPerformance();
            break;
        case app::Page::kLighting:
            if (lighting_ != nullptr) {
                lighting_->Refresh();
            }
            break;
        case app::Page::kButtons:
        case app::Page::kMacros:  // the macro list of the buttons page
            if (buttons_ != nullptr) {
                buttons_->Refresh();
            }
            break;
    }
}

void MainWindow::RefreshPerformance() {
    if (performance_ != nullptr) {
        performance_->Refresh();
    }
}

// The DPI button's report: the keys are stored already; the page reads them.
void MainWindow::ShowDpiLimits(const protocol::SensorLimits& /*limits*/) {
    RefreshPerformance();
}

void MainWindow::ShowDpiStageCount(int /*count*/) {
    RefreshPerformance();
}

void MainWindow::ShowDpiStage(int /*index*/, int /*dpi*/) {
    RefreshPerformance();
}

void MainWindow::ShowButtons(const std::vector<devices::DescriptionButton>& buttons) {
    // The buttons are kept even when the page already exists, so a later build of the page would
    // use the latest set.
    pending_buttons_ = buttons;
    if (buttons_ != nullptr) {
        buttons_->SetButtons(buttons);
    }
}

void MainWindow::ShowMousePicture(const std::string& image_path) {
    pending_picture_ = Qs(image_path);
    if (buttons_ != nullptr) {
        buttons_->SetPicture(pending_picture_);
    }
}

void MainWindow::ShowDpiPopup(int dpi) {
    // Made at the first stage change: on Wayland it asks the session bus
    // whether notifications can stand in for it.
    if (dpi_popup_ == nullptr) {
        dpi_popup_ = new DpiPopup(*texts_, Qs(session_.Paths().DeviceName()), this);
    }
    dpi_popup_->Show(dpi);
}

void MainWindow::ShowBattery(uint8_t first, uint8_t /*second*/) {
    // The header takes the first byte as the level, while the card uses the second. A value over
    // 100 becomes no level.
    battery_ = first <= kHighestLevel ? std::optional<int>(first) : std::nullopt;
    header_->SetBattery(battery_, CurrentHasBattery());
    if (tray_ != nullptr) {
        // The tray gets no level for a product without a receiver mode.
        tray_->SetBattery(CurrentHasBattery() ? battery_ : std::nullopt);
    }
}

void MainWindow::ShowSaveWait() {
    // The wait notice shows only when the current page options ask for save tips.
    if (options_.show_save_tips) {
        wait_notice_->ShowFor();
    }
}

void MainWindow::ShowAppUpdateStatus(const QString& text) {
    // The text is kept for a settings page made later.
    pending_update_status_ = text;
    if (settings_ != nullptr) {
        settings_->SetUpdateStatus(text);
    }
}

void MainWindow::EnableAppUpdateButton(bool enabled) {
    // The state is kept for a settings page made later.
    update_button_enabled_ = enabled;
    if (settings_ != nullptr) {
        settings_->EnableUpdateButton(enabled);
    }
}

}  // namespace mousedeck::ui
