/*
 * Builds the settings page as three group boxes and a row of link buttons inside a scroll area,
 * and wires each control either to a signal the window handles or to a direct write of the
 * per-user settings. Load reads the autostart entry and the stored numbers back into the controls
 * while loading_ is set, so the toggled handlers that would write them back stay silent.
 * Retranslate sets every caption from its text number; the constructor runs it after Load. The
 * autostart box governs the minimised box: turning autostart off unticks and disables it and
 * stores 0.
 */
#include "ui/shell/settings_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/session.h"
#include "devices/device_catalogue.h"
#include "shell/autostart_entry.h"
#include "shell/language_choice.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

// Text numbers, looked up through UiTexts each time Retranslate runs; kLanguageText also gives the
// combo box its accessible name.
constexpr int kGeneralText = 829;
constexpr int kLanguageText = 814;
constexpr int kAutostartText = 815;
constexpr int kMinimisedText = 816;
constexpr int kCloseText = 817;
constexpr int kCloseHidesText = 818;
constexpr int kCloseExitsText = 819;
constexpr int kNoTrayText = 826;
constexpr int kUpdatesText = 820;
constexpr int kVersionText = 830;
constexpr int kCheckUpdatesText = 612;
constexpr int kDeviceText = 833;
constexpr int kRestoreDefaultsText = 570;
constexpr int kWebsiteText = 822;
constexpr int kFeedbackText = 823;
constexpr int kQuestionsText = 824;
constexpr int kAboutText = 825;
constexpr int kReturnText = 821;

// A new entry is built from the session's paths each time one is needed, from the autostart file,
// the executable path and the device name.
shell::AutostartEntry EntryOf(app::Session& session) {
    const shell::AppPaths& paths = session.Paths();
    return shell::AutostartEntry(paths.AutostartFile(), paths.ExecutablePath(), paths.DeviceName());
}

QString Address(const std::string& url) {
    return QString::fromStdString(url);
}

}  // namespace

// Every widget and layout is parented to this page or to one of its group boxes, so Qt deletes
// them with the page; the pointer members do not own them.
SettingsPage::SettingsPage(const UiTexts& texts, app::Session& session, bool tray_available, QWidget* parent)
    : QWidget(parent), texts_(texts), session_(session), tray_available_(tray_available) {
    general_ = new QGroupBox(this);
    language_caption_ = new QLabel(general_);
    language_ = new QComboBox(general_);
    language_caption_->setBuddy(language_);
    autostart_ = new QCheckBox(general_);
    minimised_ = new QCheckBox(general_);
    close_caption_ = new QLabel(general_);
    close_hides_ = new QRadioButton(general_);
    close_exits_ = new QRadioButton(general_);
    // The button ids are the stored exit mode: hiding is 1 and exiting is 0, the same number the
    // idClicked handler writes and Load compares with 1.
    close_group_ = new QButtonGroup(this);
    close_group_->addButton(close_hides_, 1);
    close_group_->addButton(close_exits_, 0);
    no_tray_ = new QLabel(general_);
    no_tray_->setWordWrap(true);
    no_tray_->setProperty("secondary", true);
    auto* general = new QGridLayout(general_);
    general->setVerticalSpacing(10);
    general->addWidget(language_caption_, 0, 0);
    general->addWidget(language_, 0, 1, Qt::AlignLeft);
    general->addWidget(autostart_, 1, 0, 1, 2);
    general->addWidget(minimised_, 2, 0, 1, 2);
    general->addWidget(close_caption_, 3, 0, 1, 2);
    general->addWidget(close_hides_, 4, 0, 1, 2);
    general->addWidget(close_exits_, 5, 0, 1, 2);
    general->addWidget(no_tray_, 6, 0, 1, 2);
    general->setColumnStretch(1, 1);

    updates_ = new QGroupBox(this);
    version_ = new QLabel(updates_);
    update_status_ = new QLabel(updates_);
    update_status_->setProperty("secondary", true);
    update_check_ = new QPushButton(updates_);
    auto* updates = new QGridLayout(updates_);
    updates->addWidget(version_, 0, 0);
    updates->addWidget(update_check_, 0, 1, Qt::AlignRight);
    updates->addWidget(update_status_, 1, 0, 1, 2);
    updates->setColumnStretch(0, 1);

    device_ = new QGroupBox(this);
    restore_ = new QPushButton(device_);
    auto* device = new QHBoxLayout(device_);
    device->addWidget(restore_);
    device->addStretch(1);

    website_ = new QPushButton(this);
    feedback_ = new QPushButton(this);
    questions_ = new QPushButton(this);
    about_ = new QPushButton(this);
    return_ = new QPushButton(this);
    // The layout gets no parent here; addLayout below hands it to the column. Flat link buttons
    // sit on the left, and the stretch pushes Return to the right.
    auto* links = new QHBoxLayout();
    for (QPushButton* link : {website_, feedback_, questions_, about_}) {
        link->setFlat(true);
        links->addWidget(link);
    }
    links->addStretch(1);
    links->addWidget(return_);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    column->addWidget(general_);
    column->addWidget(updates_);
    column->addWidget(device_);
    column->addStretch(1);
    column->addLayout(links);
    // Because the scroll area resizes its widget, the content follows the viewport's width up to
    // 860 pixels; on a wider page setAlignment keeps it centred.
    content->setMaximumWidth(860);
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(
        Qt::NoFocus);  // a tab stop on the frame itself says nothing; it follows the focused control
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Each URL is copied into its lambda once, here, so the buttons keep the addresses the
    // catalogue held at construction.
    const devices::SoftwareInfo& software = session_.Controller().Catalogue().Software();
    connect(return_, &QPushButton::clicked, this, &SettingsPage::returnClicked);
    connect(update_check_, &QPushButton::clicked, this, &SettingsPage::updateCheckClicked);
    connect(restore_, &QPushButton::clicked, this, &SettingsPage::restoreDefaultsClicked);
    connect(about_, &QPushButton::clicked, this, &SettingsPage::aboutClicked);
    connect(website_, &QPushButton::clicked, this,
            [this, a = Address(software.website_url)] { emit linkClicked(a); });
    connect(feedback_, &QPushButton::clicked, this,
            [this, a = Address(software.feedback_url)] { emit linkClicked(a); });
    connect(questions_, &QPushButton::clicked, this,
            [this, a = Address(software.qa_url)] { emit linkClicked(a); });
    // activated comes only from a user's choice, not from FillLanguages setting the index. The
    // item data read here is the LCID that FillLanguages stored.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        if (!loading_) {
            emit languageChosen(language_->itemData(index).toInt());
        }
    });
    // toggled also fires on the setChecked calls in Load and OnAutostartToggled, which is why both
    // this handler and the next check loading_.
    connect(autostart_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            OnAutostartToggled(on);
        }
    });
    connect(minimised_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) {
            session_.Settings().WriteRegistryNumber(shell::kAutorunMinimizeValue, on ? 1 : 0);
        }
    });
    // idClicked fires only on a click, never on the setChecked in Load, so this handler needs no
    // loading_ guard; each click writes its id, even on a button that is already checked.
    connect(close_group_, &QButtonGroup::idClicked, this, [this](int exit_mode) {
        session_.Settings().WriteRegistryNumber(shell::kExitModeValue, exit_mode);
    });
    Load();
    Retranslate();
}

// loading_ stays set through every setChecked, so no handler writes anything back. The minimised
// box is ticked only when autostart is on and the stored number is 1; with autostart off it shows
// unticked and disabled, whatever is stored.
void SettingsPage::Load() {
    loading_ = true;
    FillLanguages();
    const bool autostart = EntryOf(session_).IsEnabled();
    autostart_->setChecked(autostart);
    minimised_->setEnabled(autostart);
    minimised_->setChecked(autostart &&
                           session_.Settings().ReadRegistryNumber(shell::kAutorunMinimizeValue) == 1);
    // Only 1 selects hiding; 0 or any other stored number selects exiting.
    const int exit_mode = session_.Settings().ReadRegistryNumber(shell::kExitModeValue);
    (exit_mode == 1 ? close_hides_ : close_exits_)->setChecked(true);
    no_tray_->setVisible(!tray_available_);
    loading_ = false;
}

// Clears and refills the box from the session's languages, then selects the index that
// FillLanguageChoice chose. Each name is read as UTF-8 using its explicit length and carries its
// LCID as item data.
void SettingsPage::FillLanguages() {
    const shell::LanguageChoice choice =
        shell::FillLanguageChoice(session_.Languages(), session_.Language().Current());
    language_->clear();
    for (const shell::LanguageName& entry : choice.entries) {
        language_->addItem(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())),
                           entry.lcid);
    }
    language_->setCurrentIndex(choice.selected);
}

// Turning autostart on enables the minimised box and adds the entry, leaving the stored minimised
// value as it is. Turning it off unticks and disables the box under loading_, so its handler stays
// quiet. It then stores 0 directly and removes the entry, so the stored value is 0 even when the
// box was already unticked.
void SettingsPage::OnAutostartToggled(bool on) {
    const shell::AutostartEntry entry = EntryOf(session_);
    if (on) {
        minimised_->setEnabled(true);
        entry.Enable();
        return;
    }
    loading_ = true;
    minimised_->setChecked(false);
    minimised_->setEnabled(false);
    loading_ = false;
    session_.Settings().WriteRegistryNumber(shell::kAutorunMinimizeValue, 0);
    entry.Disable();
}

void SettingsPage::Retranslate() {
    general_->setTitle(texts_.Text(kGeneralText));
    language_caption_->setText(texts_.Text(kLanguageText));
    language_->setAccessibleName(texts_.Text(kLanguageText));
    autostart_->setText(texts_.Text(kAutostartText));
    minimised_->setText(texts_.Text(kMinimisedText));
    close_caption_->setText(texts_.Text(kCloseText));
    close_hides_->setText(texts_.Text(kCloseHidesText));
    close_exits_->setText(texts_.Text(kCloseExitsText));
    no_tray_->setText(texts_.Text(kNoTrayText));
    updates_->setTitle(texts_.Text(kUpdatesText));
    version_->setText(texts_.Text(kVersionText) + QStringLiteral(": ") +
                      QString::fromStdString(session_.Controller().Catalogue().Software().version));
    update_check_->setText(texts_.Text(kCheckUpdatesText));
    device_->setTitle(texts_.Text(kDeviceText));
    restore_->setText(texts_.Text(kRestoreDefaultsText));
    website_->setText(texts_.Text(kWebsiteText));
    feedback_->setText(texts_.Text(kFeedbackText));
    questions_->setText(texts_.Text(kQuestionsText));
    about_->setText(texts_.Text(kAboutText));
    return_->setText(texts_.Text(kReturnText));
}

void SettingsPage::SetUpdateStatus(const QString& text) {
    update_status_->setText(text);
}

void SettingsPage::EnableUpdateButton(bool enabled) {
    update_check_->setEnabled(enabled);
}

// The flag is kept so that the next Load shows or hides the notice the same way.
void SettingsPage::SetTrayAvailable(bool available) {
    tray_available_ = available;
    no_tray_->setVisible(!available);
}

}  // namespace mousedeck::ui
