#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pages/macros/macro_recorder.h"
#include "store/records.h"
#include "ui/pages/device_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace mousedeck::app {
class ApplicationController;
}

namespace mousedeck::ui {

class KeyCaptureField;
class UiTexts;

// The macros tab: the macro list (new, delete, in-place rename, import and
// export in its menu), the selected macro's records (insert, edit, move,
// delete, clear), recording from the keyboard, and how the macro plays and
// records delays. Every change of the records is saved whole through the
// page actions; macros are shared by all profiles.
class MacrosPage : public DevicePage {
    Q_OBJECT
public:
    // A question or a notice in the window's message box; true for the
    // first button.
    using Ask = std::function<bool(int title_text, int message_text, bool two_buttons)>;
    // Milliseconds of a monotonic clock, for the recorded delays.
    using Clock = std::function<long long()>;
    // A file to import from (`save` false) or export to; empty when cancelled.
    using ChooseFile = std::function<QString(bool save)>;
    // The insert menu's entries and the macro list menu's commands.
    enum class Insert { kLeftButton, kMiddleButton, kRightButton, kKey, kDelay };
    enum class FileCommand { kImportOne, kExportOne, kImportAll, kExportAll };

    MacrosPage(const UiTexts& texts, app::ApplicationController& controller, Ask ask,
               QWidget* parent = nullptr);
    ~MacrosPage() override;

    int TabText() const override;
    void Refresh() override;
    void Retranslate() override;

    // Ends a running recording (the window closing its pop-ups, the mouse
    // going away); the records so far are saved.
    void StopRecording();
    bool Recording() const { return recorder_ != nullptr; }

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    void SetFileChooser(ChooseFile choose) { choose_file_ = std::move(choose); }

    // The insert menu's and the macro list menu's commands.
    void InsertRecords(Insert what);
    void RunFileCommand(FileCommand command);

    // For tests and accessibility checks.
    int SelectedMacro() const;
    QListWidget& MacroList() { return *macro_list_; }
    QTableWidget& RecordList() { return *record_list_; }
    QPushButton& NewButton() { return *new_macro_; }
    QPushButton& DeleteButton() { return *delete_macro_; }
    QPushButton& RecordButton() { return *record_; }
    KeyCaptureField& RecordField() { return *record_field_; }
    QPushButton& InsertButton() { return *insert_; }
    QPushButton& DeleteRecordButton() { return *delete_record_; }
    QPushButton& ClearButton() { return *clear_; }
    QToolButton& UpButton() { return *up_; }
    QToolButton& DownButton() { return *down_; }
    QRadioButton& DelayRadio(int mode) { return *delay_modes_[static_cast<std::size_t>(mode)]; }
    QLineEdit& FixedDelay() { return *fixed_delay_; }
    QRadioButton& PlayRadio(int mode) { return *play_modes_[static_cast<std::size_t>(mode)]; }
    QLineEdit& PlayTimes() { return *play_times_; }
    QLineEdit& DelayEditor() { return *delay_editor_; }
    KeyCaptureField& KeyEditor() { return *key_editor_; }
    QComboBox& ButtonEditor() { return *button_editor_; }
    QGroupBox& RecordEditor() { return *editor_; }
    const std::vector<store::MacroRecord>& Records() const { return records_; }

signals:
    // Macros were added, renamed or removed: the button page's macro list
    // should be filled again.
    void macrosChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildMacroColumn();
    QWidget* BuildRecordColumn();
    QWidget* BuildSettingsColumn();
    QWidget* BuildEditor();

    void FillMacroList(int select_id);
    void ShowMacro();
    void ShowRecords(int select_row);
    int SelectedRecord() const;
    void SaveRecords(int select_row);
    void ShowEditor();

    void NewMacro();
    void DeleteMacro();
    void Renamed(QListWidgetItem* item);
    void OpenListMenu(const QPoint& at);
    void OpenRecordMenu(const QPoint& at);
    bool eventFilter(QObject* watched, QEvent* event) override;

    void ToggleRecording();
    void TakeRecordedKey(bool press, int virtual_key);
    void SetRecordingLook(bool recording);

    void OpenInsertMenu();
    void MoveRecord(int (*mover)(std::vector<store::MacroRecord>&, int));
    void DeleteRecord();
    void ClearRecords();
    void CommitDelayEdit();
    void CommitKeyEdit();
    void CommitButtonEdit(int index);

    void DelayModeChosen(int mode);
    void PlayModeChosen(int mode);
    void CommitFixedDelay();
    void CommitPlayTimes();
    void SaveSettings();

    const UiTexts& texts_;
    app::ApplicationController& controller_;
    const Ask ask_;
    Clock clock_;
    ChooseFile choose_file_;
    std::vector<store::MacroRecord> records_;
    std::unique_ptr<pages::macros::MacroRecorder> recorder_;
    int captured_key_ = 0;  // the key editor's key until it loses the focus
    bool filling_ = false;

    QGroupBox* macro_group_ = nullptr;
    QListWidget* macro_list_ = nullptr;
    QPushButton* new_macro_ = nullptr;
    QPushButton* delete_macro_ = nullptr;

    QGroupBox* record_group_ = nullptr;
    QTableWidget* record_list_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_record_ = nullptr;
    QPushButton* clear_ = nullptr;
    QWidget* record_tools_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QPushButton* record_ = nullptr;
    KeyCaptureField* record_field_ = nullptr;
    QLabel* focus_hint_ = nullptr;

    QGroupBox* editor_ = nullptr;
    QLabel* editor_kind_ = nullptr;
    QLineEdit* delay_editor_ = nullptr;
    KeyCaptureField* key_editor_ = nullptr;
    QComboBox* button_editor_ = nullptr;

    QGroupBox* delay_group_ = nullptr;
    std::array<QRadioButton*, 3> delay_modes_{};  // by delay mode 0, 1, 2
    QLineEdit* fixed_delay_ = nullptr;
    QLabel* fixed_delay_unit_ = nullptr;
    QGroupBox* play_group_ = nullptr;
    std::array<QRadioButton*, 3> play_modes_{};  // by play mode 0, 1, 2
    QLineEdit* play_times_ = nullptr;
};

}  // namespace mousedeck::ui
