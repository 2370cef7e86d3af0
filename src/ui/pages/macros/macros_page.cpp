/*
 * Shows and edits the macros stored in the settings database in three columns: the macro list, the
 * selected macro's records with a recorder and a one-record editor, and the macro's delay and play
 * settings. Data flows down one chain: FillMacroList rebuilds the list and calls ShowMacro, which
 * reads the settings and loads records_; ShowRecords then fills the table and ShowEditor shows the
 * selected record. Edits change records_ in memory, and SaveRecords writes them through the page
 * actions and redraws. filling_ is set while code changes controls, so their handlers store
 * nothing, and recorder_ exists only while a recording runs.
 */
#include "ui/pages/macros/macros_page.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "app/application_controller.h"
#include "pages/buttons/macro_names.h"
#include "pages/macros/macro_commands.h"
#include "pages/macros/macro_export.h"
#include "pages/macros/macro_import.h"
#include "pages/macros/macro_record_edits.h"
#include "pages/macros/macro_records.h"
#include "store/settings_database.h"
#include "ui/pages/macros/macro_key_dialog.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/key_capture.h"

namespace mousedeck::ui {
namespace {

namespace macros = pages::macros;

constexpr int kTabText = 803;
constexpr int kNewNameText = 351;
constexpr int kNewText = 353;
constexpr int kDeleteText = 30;
constexpr int kInsertText = 39;
constexpr int kDeleteRecordText = 357;
constexpr int kClearText = 404;
constexpr int kRecordText = 358;
constexpr int kStopText = 359;
constexpr int kLimitTitle = 355;
constexpr int kFullTitle = 368;
constexpr int kFullMessage = 386;
constexpr int kNoMacroMessage = 387;
constexpr std::array<int, 3> kDelayModeTexts = {361, 362, 363};  // by delay mode
// Indexed by the stored play mode number, with 0 the counted mode; the radios are laid out in a
// different order in BuildSettingsColumn, but the array index stays the mode number.
constexpr std::array<int, 3> kPlayModeTexts = {367, 365, 366};   // by play mode
constexpr std::array<int, 3> kColumnTexts = {388, 389, 390};
constexpr int kMouseKindText = 393;
constexpr int kKeyKindText = 394;
constexpr int kDelayKindText = 395;
constexpr int kKeyTipText = 385;
constexpr int kMillisecondsText = 187;
constexpr int kToTopText = 400;
constexpr int kUpText = 401;
constexpr int kDownText = 402;
constexpr int kToBottomText = 403;
constexpr int kImportOneText = 26;
constexpr int kExportOneText = 27;
constexpr int kImportAllText = 410;
constexpr int kExportAllText = 411;
constexpr int kFocusHintText = 880;
constexpr int kKeyFieldText = 162;  // "Click here, then press a key"
constexpr int kMacroListText = 881;
constexpr int kRecordListText = 882;
constexpr int kPlayGroupText = 883;
constexpr int kDelayGroupText = 884;
constexpr int kEditorText = 885;

// The insert menu's entries in the order shown.
struct InsertEntry {
    MacrosPage::Insert what;
    int text;
};
constexpr std::array<InsertEntry, 5> kInsertEntries = {InsertEntry{MacrosPage::Insert::kLeftButton, 415},
                                                       {MacrosPage::Insert::kMiddleButton, 416},
                                                       {MacrosPage::Insert::kRightButton, 417},
                                                       {MacrosPage::Insert::kKey, 397},
                                                       {MacrosPage::Insert::kDelay, 398}};

// The mouse editor's buttons: caption and mask.
struct ButtonEntry {
    int text;
    int mask;
};
// The masks are stored as item data of the button editor. ShowEditor finds a record's value among
// them and CommitButtonEdit reads the chosen one back.
constexpr std::array<ButtonEntry, 5> kButtonEntries = {
    ButtonEntry{106, 1}, {107, 2}, {108, 4}, {109, 16}, {110, 8}};

// Used when the fixed mode is chosen, when the fixed field is empty at record start or save, and
// as the fallback for unreadable text.
constexpr int kDefaultFixedDelay = 10;
constexpr int kDefaultPlayTimes = 1;
// Each macro list item carries its macro id under this role; SelectedMacro reads it back, and 0
// there means no item is current.
constexpr int kMacroIdRole = Qt::UserRole;

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The steady clock's epoch is unspecified, so only differences between two readings carry meaning.
long long SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsKind(const store::MacroRecord& record, macros::RecordKind kind) {
    return record.type == static_cast<int>(kind);
}

// A number typed into a field; `fallback` for an empty or unreadable one.
long long FieldNumber(const QLineEdit& field, long long fallback) {
    bool ok = false;
    // toLongLong clears ok for empty or non-numeric text: "25" gives 25, while "" or "2a" gives
    // the fallback.
    const long long value = field.text().toLongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

// File choice and the recording clock go through the choose_file_ and clock_ members; the defaults
// set here are the file dialogs and the steady clock.
MacrosPage::MacrosPage(const UiTexts& texts, app::ApplicationController& controller, Ask ask, QWidget* parent)
    : DevicePage(parent),
      texts_(texts),
      controller_(controller),
      ask_(std::move(ask)),
      clock_(SteadyMilliseconds) {
    // Returns the chosen path, or an empty string when the dialog is cancelled, which
    // RunFileCommand treats as doing nothing.
    choose_file_ = [this](bool save) {
        const QString filter = QStringLiteral("Macro (*.xml)");
        // The save dialog asks before it overwrites a file.
        return save ? QFileDialog::getSaveFileName(this, texts_.Text(kExportOneText), QString(), filter)
                    : QFileDialog::getOpenFileName(this, texts_.Text(kImportOneText), QString(), filter);
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(24);
    // Stretch factors 2:4:3 give the record column the largest share of the width.
    layout->addWidget(BuildMacroColumn(), 2);
    layout->addWidget(BuildRecordColumn(), 4);
    layout->addWidget(BuildSettingsColumn(), 3);
    // Retranslate also calls Refresh when no recording runs, so construction fills the macro list
    // from the database.
    Retranslate();
}

MacrosPage::~MacrosPage() = default;

int MacrosPage::TabText() const {
    return kTabText;
}

// --- building ---

QWidget* MacrosPage::BuildMacroColumn() {
    macro_group_ = new QGroupBox(this);
    macro_list_ = new QListWidget(macro_group_);
    macro_list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    macro_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row changes made during a fill are ignored because FillMacroList calls ShowMacro itself once
    // the list is rebuilt.
    connect(macro_list_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) {
            ShowMacro();
        }
    });
    // itemChanged also fires while a fill adds items; Renamed drops those through filling_, so
    // only user edits rename.
    connect(macro_list_, &QListWidget::itemChanged, this, &MacrosPage::Renamed);
    connect(macro_list_, &QListWidget::customContextMenuRequested, this, &MacrosPage::OpenListMenu);
    new_macro_ = new QPushButton(macro_group_);
    delete_macro_ = new QPushButton(macro_group_);
    connect(new_macro_, &QPushButton::clicked, this, &MacrosPage::NewMacro);
    connect(delete_macro_, &QPushButton::clicked, this, &MacrosPage::DeleteMacro);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(new_macro_);
    buttons->addWidget(delete_macro_);
    auto* layout = new QVBoxLayout(macro_group_);
    layout->addWidget(macro_list_, 1);
    layout->addLayout(buttons);
    return macro_group_;
}

QWidget* MacrosPage::BuildRecordColumn() {
    record_group_ = new QGroupBox(this);
    record_ = new QPushButton(record_group_);
    // The checked state does not track the click: SetRecordingLook sets it from whether a
    // recording really started.
    record_->setCheckable(true);
    connect(record_, &QPushButton::clicked, this, &MacrosPage::ToggleRecording);
    record_field_ = new KeyCaptureField(record_group_);
    // Enabled only while recording, so captured keys reach TakeRecordedKey only during a
    // recording.
    record_field_->setEnabled(false);
    connect(record_field_, &KeyCaptureField::keyCaptured, this,
            [this](const pages::buttons::DecodedKey& key) {
                // Unlike the editor and the key dialog, the recorder is given both presses and
                // releases; only keys without a name are dropped.
                if (!key.name.empty()) {
                    TakeRecordedKey(!key.released, key.virtual_key);
                }
            });
    focus_hint_ = new QLabel(record_group_);
    focus_hint_->setWordWrap(true);
    focus_hint_->setProperty("secondary", true);
    auto* record_row = new QHBoxLayout();
    record_row->addWidget(record_);
    record_row->addWidget(record_field_, 1);

    // Three columns: column 0 holds the row number, column 1 the description of non-delay records
    // and column 2 that of delays.
    record_list_ = new QTableWidget(0, static_cast<int>(kColumnTexts.size()), record_group_);
    record_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    record_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    record_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    record_list_->verticalHeader()->hide();
    record_list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    record_list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Ignored during a fill because ShowRecords calls ShowEditor itself after setting the current
    // row.
    connect(record_list_, &QTableWidget::currentCellChanged, this, [this] {
        if (!filling_) {
            ShowEditor();
        }
    });
    connect(record_list_, &QTableWidget::customContextMenuRequested, this, &MacrosPage::OpenRecordMenu);

    record_tools_ = new QWidget(record_group_);
    insert_ = new QPushButton(record_tools_);
    delete_record_ = new QPushButton(record_tools_);
    clear_ = new QPushButton(record_tools_);
    up_ = new QToolButton(record_tools_);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(record_tools_);
    down_->setArrowType(Qt::DownArrow);
    connect(insert_, &QPushButton::clicked, this, &MacrosPage::OpenInsertMenu);
    connect(delete_record_, &QPushButton::clicked, this, &MacrosPage::DeleteRecord);
    connect(clear_, &QPushButton::clicked, this, &MacrosPage::ClearRecords);
    connect(up_, &QToolButton::clicked, this, [this] { MoveRecord(macros::MoveUp); });
    connect(down_, &QToolButton::clicked, this, [this] { MoveRecord(macros::MoveDown); });
    auto* tools = new QHBoxLayout(record_tools_);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(insert_);
    tools->addWidget(delete_record_);
    tools->addWidget(clear_);
    tools->addStretch(1);
    tools->addWidget(up_);
    tools->addWidget(down_);

    auto* layout = new QVBoxLayout(record_group_);
    layout->addLayout(record_row);
    layout->addWidget(focus_hint_);
    layout->addWidget(record_list_, 1);
    layout->addWidget(record_tools_);
    layout->addWidget(BuildEditor());
    return record_group_;
}

QWidget* MacrosPage::BuildEditor() {
    editor_ = new QGroupBox(record_group_);
    editor_kind_ = new QLabel(editor_);
    delay_editor_ = new QLineEdit(editor_);
    // The validator only limits typing; CommitDelayEdit still bounds the value through
    // BoundTypedDelay.
    delay_editor_->setValidator(new QIntValidator(0, 999999, delay_editor_));
    connect(delay_editor_, &QLineEdit::editingFinished, this, &MacrosPage::CommitDelayEdit);
    key_editor_ = new KeyCaptureField(editor_);
    // A key edit is committed when the field loses focus (see eventFilter), not on each capture,
    // so a user can press several keys before one is stored.
    key_editor_->installEventFilter(this);
    connect(key_editor_, &KeyCaptureField::keyCaptured, this, [this](const pages::buttons::DecodedKey& key) {
        if (!key.name.empty() && !key.released) {
            captured_key_ = key.virtual_key;
            key_editor_->ShowKeyName(Qs(key.name));
        }
    });
    button_editor_ = new QComboBox(editor_);
    // activated fires only on a user choice, so the index set by ShowEditor and Retranslate never
    // commits an edit.
    connect(button_editor_, &QComboBox::activated, this, &MacrosPage::CommitButtonEdit);
    auto* layout = new QHBoxLayout(editor_);
    layout->addWidget(editor_kind_);
    layout->addWidget(delay_editor_, 1);
    layout->addWidget(key_editor_, 1);
    layout->addWidget(button_editor_, 1);
    // Stays hidden until ShowEditor finds a selected record of a kind it can edit.
    editor_->hide();
    return editor_;
}

QWidget* MacrosPage::BuildSettingsColumn() {
    auto* column = new QWidget(this);
    delay_group_ = new QGroupBox(column);
    auto* delay_layout = new QGridLayout(delay_group_);
    // The radio's index is the delay mode number, and each sits on the grid row of that number;
    // the fixed field sits below them in column 1, indented by the 24-pixel column 0.
    for (std::size_t mode = 0; mode < delay_modes_.size(); ++mode) {
        delay_modes_[mode] = new QRadioButton(delay_group_);
        delay_layout->addWidget(delay_modes_[mode], static_cast<int>(mode), 0, 1, 3);
        connect(delay_modes_[mode], &QRadioButton::clicked, this,
                [this, mode] { DelayModeChosen(static_cast<int>(mode)); });
    }
    fixed_delay_ = new QLineEdit(delay_group_);
    fixed_delay_->setValidator(new QIntValidator(0, 999999, fixed_delay_));
    fixed_delay_unit_ = new QLabel(delay_group_);
    connect(fixed_delay_, &QLineEdit::editingFinished, this, &MacrosPage::CommitFixedDelay);
    delay_layout->addWidget(fixed_delay_, 3, 1);
    delay_layout->addWidget(fixed_delay_unit_, 3, 2);
    delay_layout->setColumnMinimumWidth(0, 24);

    play_group_ = new QGroupBox(column);
    auto* play_layout = new QGridLayout(play_group_);
    // Held and toggled first, then the counted mode with its count.
    for (const std::size_t mode : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
        play_modes_[mode] = new QRadioButton(play_group_);
        play_layout->addWidget(play_modes_[mode], play_layout->rowCount(), 0, 1, 2);
        connect(play_modes_[mode], &QRadioButton::clicked, this,
                [this, mode] { PlayModeChosen(static_cast<int>(mode)); });
    }
    play_times_ = new QLineEdit(play_group_);
    play_times_->setValidator(new QIntValidator(0, 999999, play_times_));
    connect(play_times_, &QLineEdit::editingFinished, this, &MacrosPage::CommitPlayTimes);
    play_layout->addWidget(play_times_, play_layout->rowCount(), 1);
    play_layout->setColumnMinimumWidth(0, 24);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(delay_group_);
    layout->addWidget(play_group_);
    layout->addStretch(1);
    return column;
}

void MacrosPage::Retranslate() {
    macro_group_->setTitle(texts_.Text(kMacroListText));
    macro_list_->setAccessibleName(texts_.Text(kMacroListText));
    new_macro_->setText(texts_.Text(kNewText));
    delete_macro_->setText(texts_.Text(kDeleteText));
    record_group_->setTitle(texts_.Text(kRecordListText));
    record_list_->setAccessibleName(texts_.Text(kRecordListText));
    QStringList columns;
    for (const int text : kColumnTexts) {
        columns << texts_.Text(text);
    }
    record_list_->setHorizontalHeaderLabels(columns);
    // Sets the record button's text to Record or Stop and reapplies the enabled states that match
    // the current recording state.
    SetRecordingLook(Recording());
    record_field_->setPlaceholderText(texts_.Text(kKeyFieldText));  // the hint stands below
    record_field_->setAccessibleName(texts_.Text(kFocusHintText));
    focus_hint_->setText(texts_.Text(kFocusHintText));
    insert_->setText(texts_.Text(kInsertText));
    delete_record_->setText(texts_.Text(kDeleteRecordText));
    clear_->setText(texts_.Text(kClearText));
    for (auto [button, text] : {std::pair{up_, kUpText}, std::pair{down_, kDownText}}) {
        button->setToolTip(texts_.Text(text));
        button->setAccessibleName(texts_.Text(text));
    }
    editor_->setTitle(texts_.Text(kEditorText));
    delay_editor_->setAccessibleName(texts_.Text(kDelayKindText));
    key_editor_->setAccessibleName(texts_.Text(kKeyKindText));
    key_editor_->setToolTip(texts_.Text(kKeyTipText));
    key_editor_->setPlaceholderText(texts_.Text(kKeyTipText));
    button_editor_->setAccessibleName(texts_.Text(kMouseKindText));
    {
        // Clearing and refilling would move the current index and emit signals; the blocker and
        // the saved index keep the shown button (-1 on the first call) and commit nothing.
        const QSignalBlocker blocker(button_editor_);
        const int current = button_editor_->currentIndex();
        button_editor_->clear();
        for (const ButtonEntry& entry : kButtonEntries) {
            button_editor_->addItem(texts_.Text(entry.text), entry.mask);
        }
        button_editor_->setCurrentIndex(current);
    }
    delay_group_->setTitle(texts_.Text(kDelayGroupText));
    for (std::size_t mode = 0; mode < delay_modes_.size(); ++mode) {
        delay_modes_[mode]->setText(texts_.Text(kDelayModeTexts[mode]));
    }
    // The fixed field is named with the text of delay mode 2, and the count field with the text of
    // play mode 0, the counted mode.
    fixed_delay_->setAccessibleName(texts_.Text(kDelayModeTexts[2]));
    fixed_delay_unit_->setText(texts_.Text(kMillisecondsText));
    play_group_->setTitle(texts_.Text(kPlayGroupText));
    for (std::size_t mode = 0; mode < play_modes_.size(); ++mode) {
        play_modes_[mode]->setText(texts_.Text(kPlayModeTexts[mode]));
    }
    play_times_->setAccessibleName(texts_.Text(kPlayModeTexts[0]));
    if (!Recording()) {
        Refresh();  // shown names and the editor's kind in the new language
    }
}

// --- showing ---

void MacrosPage::Refresh() {
    if (Recording()) {
        return;  // the recording's records are not stored yet
    }
    // The current macro id is passed back so the same macro stays selected; with none current, 0
    // selects the first row unless an entry has that id.
    FillMacroList(SelectedMacro());
}

int MacrosPage::SelectedMacro() const {
    const QListWidgetItem* item = macro_list_->currentItem();
    return item != nullptr ? item->data(kMacroIdRole).toInt() : 0;
}

void MacrosPage::FillMacroList(int select_id) {
    filling_ = true;
    macro_list_->clear();
    // An id not found selects row 0; a negative id or an empty list selects no row, as set below.
    int select_row = 0;
    for (const store::MacroEntry& macro : controller_.Database().ListMacros()) {
        // The shown name comes from MacroListName with the controller's texts, not straight from
        // the stored name.
        auto* item = new QListWidgetItem(Qs(pages::buttons::MacroListName(macro.name, controller_.Texts())));
        item->setData(kMacroIdRole, macro.macro_id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (macro.macro_id == select_id) {
            select_row = macro_list_->count();
        }
        macro_list_->addItem(item);
    }
    macro_list_->setCurrentRow(select_id < 0 || macro_list_->count() == 0 ? -1 : select_row);
    filling_ = false;
    // Runs once here because the row changes made above were ignored during the fill.
    ShowMacro();
}

void MacrosPage::ShowMacro() {
    editor_->hide();
    const int id = SelectedMacro();
    const std::optional<store::MacroEntry> macro =
        id != 0 ? controller_.Database().GetMacro(id) : std::nullopt;
    filling_ = true;
    // An auto-exclusive radio that is checked cannot be unchecked on its own, so exclusivity is
    // switched off around setChecked(false).
    for (QRadioButton* radio : delay_modes_) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    for (QRadioButton* radio : play_modes_) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    fixed_delay_->setEnabled(false);
    play_times_->setEnabled(false);
    delay_group_->setEnabled(macro.has_value());
    play_group_->setEnabled(macro.has_value());
    if (macro) {
        // A stored type outside 0..2 leaves every radio of that group unchecked.
        if (macro->delay_type >= 0 && macro->delay_type < 3) {
            delay_modes_[static_cast<std::size_t>(macro->delay_type)]->setChecked(true);
        }
        if (macro->delay_type == static_cast<int>(macros::DelayMode::kFixed)) {
            fixed_delay_->setText(QString::number(macro->delay_time));
            fixed_delay_->setEnabled(true);
        }
        if (macro->play_type >= 0 && macro->play_type < 3) {
            play_modes_[static_cast<std::size_t>(macro->play_type)]->setChecked(true);
        }
        // Only the counted mode (0) shows and enables its count; other modes leave the field
        // disabled.
        if (macro->play_type == 0) {
            play_times_->setText(QString::number(macro->play_times));
            play_times_->setEnabled(true);
        }
    }
    filling_ = false;
    // Loaded after filling_ is cleared; ShowRecords(-1) shows them with no row selected, which
    // also hides the editor.
    records_ = macro ? controller_.Database().ListMacroRecords(id) : std::vector<store::MacroRecord>{};
    ShowRecords(-1);
}

void MacrosPage::ShowRecords(int select_row) {
    filling_ = true;
    record_list_->clearContents();
    record_list_->setRowCount(static_cast<int>(records_.size()));
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const store::MacroRecord& record = records_[i];
        const int row = static_cast<int>(i);
        const bool delay = IsKind(record, macros::RecordKind::kDelay);
        record_list_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        // Example: a delay at index 2 gets "3" in column 0 and its description in column 2, while
        // a key record would use column 1.
        record_list_->setItem(row, delay ? 2 : 1, new QTableWidgetItem(Qs(record.desc)));
    }
    // A row of -1 clears the current cell; the selection is cleared too, so SelectedRecord reports
    // none.
    record_list_->setCurrentCell(select_row, 0);
    if (select_row < 0) {
        record_list_->clearSelection();
    }
    filling_ = false;
    record_list_->scrollToItem(record_list_->item(select_row, 0));
    ShowEditor();
}

int MacrosPage::SelectedRecord() const {
    const int row = record_list_->currentRow();
    // A current row without a selected item, as after clearSelection, counts as no selection, so
    // the editor and the row actions need a really selected row.
    return row >= 0 && row < static_cast<int>(records_.size()) && !record_list_->selectedItems().isEmpty()
               ? row
               : -1;
}

void MacrosPage::ShowEditor() {
    const int row = SelectedRecord();
    if (row < 0) {
        editor_->hide();
        return;
    }
    const store::MacroRecord& record = records_[static_cast<std::size_t>(row)];
    const bool key =
        IsKind(record, macros::RecordKind::kKeyPress) || IsKind(record, macros::RecordKind::kKeyRelease);
    const bool button = IsKind(record, macros::RecordKind::kButtonPress) ||
                        IsKind(record, macros::RecordKind::kButtonRelease);
    const bool delay = IsKind(record, macros::RecordKind::kDelay);
    if (!key && !button && !delay) {
        // Only key, button and delay records are edited; any other kind hides the editor.
        editor_->hide();  // a kind the page does not edit (an imported file may hold one)
        return;
    }
    editor_kind_->setText(texts_.Text(key ? kKeyKindText : button ? kMouseKindText : kDelayKindText));
    key_editor_->setVisible(key);
    delay_editor_->setVisible(delay);
    button_editor_->setVisible(button);
    // Cleared so a focus-out without a new capture commits nothing.
    captured_key_ = 0;
    if (key) {
        // PressText with an empty name gives the prefix a description starts with; that length is
        // cut off desc to leave the key name, and min keeps substr in range for a shorter desc,
        // giving an empty name.
        key_editor_->ShowKeyName(
            Qs(record.desc.substr(std::min<std::size_t>(record.desc.size(), macros::PressText("").size()))));
    } else if (delay) {
        delay_editor_->setText(QString::number(record.value));
    } else {
        const QSignalBlocker blocker(button_editor_);
        // findData yields -1 for a value matching no mask, leaving no button shown.
        button_editor_->setCurrentIndex(button_editor_->findData(record.value));
    }
    editor_->show();
}

// --- macros ---

void MacrosPage::NewMacro() {
    // Example: with three macros listed, the name is the new-name text followed by " 4"; the
    // number follows the list count, so it may repeat an existing name.
    const std::string name =
        texts_.Text(kNewNameText).toStdString() + ' ' + std::to_string(macro_list_->count() + 1);
    const int id = controller_.Database().AddMacro(name);
    // A failed add returns a non-positive id and nothing changes.
    if (id > 0) {
        FillMacroList(id);
        emit macrosChanged();
    }
}

void MacrosPage::DeleteMacro() {
    const int row = macro_list_->currentRow();
    const int id = SelectedMacro();
    // When the actions do not delete, the list and selection stay as they were.
    if (id == 0 || !controller_.Actions().DeleteMacro(id)) {
        return;
    }
    // The previous entry takes the selection; none after deleting the first.
    const QListWidgetItem* previous = row > 0 ? macro_list_->item(row - 1) : nullptr;
    // Example: deleting row 2 selects the macro shown at row 1; deleting row 0 passes -1 so no
    // macro is selected.
    FillMacroList(previous != nullptr ? previous->data(kMacroIdRole).toInt() : -1);
    emit macrosChanged();
}

void MacrosPage::Renamed(QListWidgetItem* item) {
    if (filling_ || item == nullptr) {
        return;
    }
    const int id = item->data(kMacroIdRole).toInt();
    // Surrounding spaces are trimmed; an empty result writes nothing, and the refill below shows
    // the stored name again.
    const std::string typed = item->text().trimmed().toStdString();
    if (!typed.empty()) {
        // Renamed with the current profile passed along, through RenameMacroAndBindings.
        macros::RenameMacroAndBindings(controller_.Database(), id, typed, controller_.CurrentProfile());
    }
    // The list shows what the database now holds (the old name after an
    // empty text or a failed write).
    FillMacroList(id);
    emit macrosChanged();
}

void MacrosPage::OpenListMenu(const QPoint& at) {
    QMenu menu(this);
    const bool selected = SelectedMacro() != 0;
    const std::array<std::pair<FileCommand, int>, 4> entries = {
        std::pair{FileCommand::kImportOne, kImportOneText},
        {FileCommand::kExportOne, kExportOneText},
        {FileCommand::kImportAll, kImportAllText},
        {FileCommand::kExportAll, kExportAllText}};
    for (const auto& [command, text] : entries) {
        // Importing one file is always offered; the other three commands are listed only when a
        // macro is selected.
        if (command == FileCommand::kImportOne || selected) {
            menu.addAction(texts_.Text(text), this, [this, command] { RunFileCommand(command); });
        }
    }
    menu.exec(macro_list_->viewport()->mapToGlobal(at));
}

void MacrosPage::RunFileCommand(FileCommand command) {
    const bool save = command == FileCommand::kExportOne || command == FileCommand::kExportAll;
    const int id = SelectedMacro();
    // Matches the menu: every command except importing one needs a selected macro.
    if (command != FileCommand::kImportOne && id == 0) {
        return;
    }
    const QString path = choose_file_(save);
    if (path.isEmpty()) {
        return;
    }
    store::SettingsDatabase& db = controller_.Database();
    switch (command) {
        case FileCommand::kExportOne:
            // Exporting one macro writes format A, and exporting all writes format B; importing
            // below picks the same format by command.
            macros::ExportMacroFileA(db, id, controller_.Texts(), path.toStdString());
            return;
        case FileCommand::kExportAll:
            macros::ExportMacroFileB(db, path.toStdString());
            return;
        case FileCommand::kImportOne:
        case FileCommand::kImportAll: {
            // The import fills this view, but the page refills its list from the database instead.
            macros::MacroListView lists;  // the list is filled again below
            const auto format = command == FileCommand::kImportOne ? macros::MacroFileFormat::kA
                                                                   : macros::MacroFileFormat::kB;
            const macros::MacroImportResult result =
                macros::ImportMacroFile(db, path.toStdString(), format, controller_.Texts(), lists);
            if (!result.imported.empty()) {
                // New macros join the list; the selection and its records stay.
                const int records_row = SelectedRecord();
                // FillMacroList reloads records_ through ShowMacro and selects no record, so the
                // shown records and row are copied first and restored after.
                const std::vector<store::MacroRecord> shown = records_;
                // With no macro selected before, -1 keeps the list without a selection after the
                // import.
                FillMacroList(id == 0 ? -1 : id);
                if (id != 0) {
                    records_ = shown;
                    ShowRecords(records_row);
                }
                emit macrosChanged();
            }
            return;
        }
    }
}

// --- recording ---

void MacrosPage::ToggleRecording() {
    if (Recording()) {
        StopRecording();
        return;
    }
    if (SelectedMacro() == 0) {
        // The checkable button was already checked by the click, so it is unchecked before the
        // message is shown.
        SetRecordingLook(false);
        ask_(kRecordText, kNoMacroMessage, false);
        return;
    }
    auto mode = macros::DelayMode::kNone;
    // The last checked radio wins; none checked leaves the mode at kNone.
    for (std::size_t i = 0; i < delay_modes_.size(); ++i) {
        if (delay_modes_[i]->isChecked()) {
            mode = static_cast<macros::DelayMode>(i);
        }
    }
    int fixed = 0;
    if (mode == macros::DelayMode::kFixed) {
        // An empty field is filled with the default first, so the field shows the delay the
        // recorder uses.
        if (fixed_delay_->text().isEmpty()) {
            fixed_delay_->setText(QString::number(kDefaultFixedDelay));
        }
        fixed = static_cast<int>(FieldNumber(*fixed_delay_, kDefaultFixedDelay));
    }
    // The recorder starts from the current records, and the timestamp from TimestampNow is given
    // along with the mode and fixed delay.
    recorder_ = std::make_unique<macros::MacroRecorder>(records_, mode, fixed, macros::TimestampNow());
    SetRecordingLook(true);
}

void MacrosPage::TakeRecordedKey(bool press, int virtual_key) {
    if (!Recording()) {
        return;
    }
    // Each key goes to the recorder with the clock's time; records_ becomes the recorder's copy
    // and its last row is shown selected.
    const auto outcome = recorder_->TakeKey(press, virtual_key, clock_());
    records_ = recorder_->Records();
    ShowRecords(static_cast<int>(records_.size()) - 1);
    // Any outcome other than kRecorded ends the recording, which keeps and saves what was taken,
    // and then reports the limit.
    if (outcome != macros::MacroRecorder::Outcome::kRecorded) {
        StopRecording();
        ask_(kLimitTitle, kFullMessage, false);
    }
}

void MacrosPage::StopRecording() {
    if (!Recording()) {
        return;
    }
    // Finish takes the final time; the records it returns are saved and their last row is
    // selected.
    records_ = recorder_->Finish(clock_());
    recorder_.reset();
    SetRecordingLook(false);
    SaveRecords(static_cast<int>(records_.size()) - 1);
}

void MacrosPage::SetRecordingLook(bool recording) {
    record_->setChecked(recording);
    record_->setText(texts_.Text(recording ? kStopText : kRecordText));
    record_->setAccessibleName(record_->text());
    // While recording the keys go to the field; everything else waits.
    for (QWidget* control : std::initializer_list<QWidget*>{macro_group_, record_list_, record_tools_,
                                                            editor_, delay_group_, play_group_}) {
        control->setEnabled(!recording);
    }
    // After a recording the settings groups return enabled only when a macro is selected, as
    // ShowMacro leaves them.
    if (!recording && SelectedMacro() == 0) {
        delay_group_->setEnabled(false);
        play_group_->setEnabled(false);
    }
    record_field_->setEnabled(recording);
    record_field_->SetTabCaptured(recording);
    // Clears any key name left in the field from the previous recording.
    record_field_->clear();
    if (recording) {
        record_field_->setFocus(Qt::OtherFocusReason);
    }
}

void MacrosPage::hideEvent(QHideEvent* event) {
    StopRecording();  // keys no longer reach the page
    DevicePage::hideEvent(event);
}

// --- records ---

void MacrosPage::SaveRecords(int select_row) {
    // Without a selected macro nothing is written, but the table is still redrawn from records_.
    const int id = SelectedMacro();
    if (id != 0) {
        controller_.Actions().SetMacroRecords(id, records_);
    }
    ShowRecords(select_row);
}

void MacrosPage::OpenInsertMenu() {
    // Checked again in InsertRecords, which refuses once the record count reaches
    // kMaxMacroRecords.
    if (static_cast<int>(records_.size()) >= macros::kMaxMacroRecords) {
        ask_(kFullTitle, kFullMessage, false);
        return;
    }
    QMenu menu(this);
    for (const InsertEntry& entry : kInsertEntries) {
        menu.addAction(texts_.Text(entry.text), this, [this, what = entry.what] { InsertRecords(what); });
    }
    menu.exec(insert_->mapToGlobal(QPoint(0, insert_->height())));
}

void MacrosPage::InsertRecords(Insert what) {
    if (SelectedMacro() == 0) {
        return;
    }
    if (static_cast<int>(records_.size()) >= macros::kMaxMacroRecords) {
        ask_(kFullTitle, kFullMessage, false);
        return;
    }
    const int selected = SelectedRecord();
    const int t = macros::TimestampNow();
    // The row to select afterwards. Example: with five records and none selected, last is 8; with
    // row 2 selected, last is 6.
    int last = selected < 0 ? static_cast<int>(records_.size()) + 3 : selected + 4;
    switch (what) {
        case Insert::kLeftButton:
            // The masks passed are 1 for left, 4 for middle and 2 for right.
            macros::InsertButtonPair(records_, selected, 1, t);
            break;
        case Insert::kMiddleButton:
            macros::InsertButtonPair(records_, selected, 4, t);
            break;
        case Insert::kRightButton:
            macros::InsertButtonPair(records_, selected, 2, t);
            break;
        case Insert::kKey: {
            // Runs modally; a dialog closed without a captured press reports 0, and the method
            // returns without inserting or saving.
            MacroKeyDialog dialog(texts_, this);
            dialog.exec();
            if (dialog.VirtualKey() == 0) {
                return;
            }
            macros::InsertKeyPair(records_, selected, dialog.VirtualKey(), t);
            break;
        }
        case Insert::kDelay:
            macros::InsertDelay(records_, selected, t);
            // Recomputed after the insertion: with no selection it is the new last row, otherwise
            // the selected row.
            last = selected < 0 ? static_cast<int>(records_.size()) - 1 : selected;
            break;
    }
    SaveRecords(last);
}

// The mover gets the selected row (-1 for none) and returns the record's new row, or a negative
// value when nothing moved, which skips the save.
void MacrosPage::MoveRecord(int (*mover)(std::vector<store::MacroRecord>&, int)) {
    const int moved_to = mover(records_, SelectedRecord());
    if (moved_to >= 0) {
        SaveRecords(moved_to);
    }
}

void MacrosPage::OpenRecordMenu(const QPoint& at) {
    QMenu menu(this);
    const std::array<std::pair<int, int (*)(std::vector<store::MacroRecord>&, int)>, 4> moves = {
        std::pair{kToTopText, &macros::MoveToTop},
        {kUpText, &macros::MoveUp},
        {kDownText, &macros::MoveDown},
        {kToBottomText, &macros::MoveToBottom}};
    for (const auto& [text, mover] : moves) {
        menu.addAction(texts_.Text(text), this, [this, mover = mover] { MoveRecord(mover); });
    }
    // Always listed; ClearRecords itself does nothing without a selected macro.
    menu.addAction(texts_.Text(kClearText), this, &MacrosPage::ClearRecords);
    menu.exec(record_list_->viewport()->mapToGlobal(at));
}

void MacrosPage::DeleteRecord() {
    const int row = SelectedRecord();
    if (row < 0) {
        return;
    }
    records_.erase(records_.begin() + row);
    // Example: deleting row 4 of five records selects the new last row 3; deleting the only record
    // passes -1.
    SaveRecords(std::min(row, static_cast<int>(records_.size()) - 1));
}

void MacrosPage::ClearRecords() {
    if (SelectedMacro() == 0) {
        return;
    }
    records_.clear();
    SaveRecords(-1);
}

void MacrosPage::CommitDelayEdit() {
    const int row = SelectedRecord();
    if (row < 0) {
        return;
    }
    // Unreadable text falls back to kMinTypedDelayMs; the bounded value is written back into the
    // field before storing.
    const int bounded = macros::BoundTypedDelay(FieldNumber(*delay_editor_, macros::kMinTypedDelayMs));
    delay_editor_->setText(QString::number(bounded));
    // Saved only when SetDelay reports a change to the record.
    if (macros::SetDelay(records_, row, bounded)) {
        SaveRecords(row);
    }
}

bool MacrosPage::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base filter's result, so the focus-out still reaches the field.
    if (watched == key_editor_ && event->type() == QEvent::FocusOut) {
        CommitKeyEdit();
    }
    return DevicePage::eventFilter(watched, event);
}

void MacrosPage::CommitKeyEdit() {
    const int row = SelectedRecord();
    // Reads and clears the captured key, so each capture commits at most once.
    const int key = std::exchange(captured_key_, 0);
    if (row < 0 || key == 0) {
        return;
    }
    // RetypeKeyPair gets the selected record's delay_time and the new key, and the records are
    // saved only when it reports a change.
    if (macros::RetypeKeyPair(records_, records_[static_cast<std::size_t>(row)].delay_time, key)) {
        SaveRecords(row);
    }
}

void MacrosPage::CommitButtonEdit(int index) {
    const int row = SelectedRecord();
    if (row < 0 || index < 0) {
        return;
    }
    // The mask is read from the chosen item's data, as stored from kButtonEntries.
    const int mask = button_editor_->itemData(index).toInt();
    if (macros::RetypeButtonPair(records_, records_[static_cast<std::size_t>(row)].delay_time, mask)) {
        SaveRecords(row);
    }
}

// --- settings ---

void MacrosPage::DelayModeChosen(int mode) {
    // Choosing the fixed mode resets its field to the default even if it held another value; other
    // modes disable the field.
    const bool fixed = mode == static_cast<int>(macros::DelayMode::kFixed);
    if (fixed) {
        fixed_delay_->setText(QString::number(kDefaultFixedDelay));
    }
    fixed_delay_->setEnabled(fixed);
    SaveSettings();
}

void MacrosPage::PlayModeChosen(int mode) {
    // Choosing the counted mode resets the count to the default of 1.
    const bool counted = mode == 0;
    if (counted) {
        play_times_->setText(QString::number(kDefaultPlayTimes));
    }
    play_times_->setEnabled(counted);
    SaveSettings();
}

void MacrosPage::CommitFixedDelay() {
    // The tooltip is updated only when the bounded value differs from the typed text.
    const int bounded = macros::BoundTypedDelay(FieldNumber(*fixed_delay_, kDefaultFixedDelay));
    if (fixed_delay_->text() != QString::number(bounded)) {
        fixed_delay_->setText(QString::number(bounded));
        fixed_delay_->setToolTip(fixed_delay_->text());
    }
    SaveSettings();
}

void MacrosPage::CommitPlayTimes() {
    // The bound for the count depends on the current device type.
    const int bounded =
        macros::BoundPlayTimes(FieldNumber(*play_times_, kDefaultPlayTimes), controller_.CurrentDeviceType());
    play_times_->setText(QString::number(bounded));
    SaveSettings();
}

void MacrosPage::SaveSettings() {
    const int id = SelectedMacro();
    // Nothing is written without a selected macro or while ShowMacro is setting the controls.
    if (id == 0 || filling_) {
        return;
    }
    // Fields not set below keep MacroEntry's defaults; play_times starts at the default count.
    store::MacroEntry settings{.macro_id = id, .play_times = kDefaultPlayTimes};
    for (std::size_t mode = 0; mode < delay_modes_.size(); ++mode) {
        if (delay_modes_[mode]->isChecked()) {
            settings.delay_type = static_cast<int>(mode);
        }
    }
    if (settings.delay_type == static_cast<int>(macros::DelayMode::kFixed)) {
        if (fixed_delay_->text().isEmpty()) {
            fixed_delay_->setText(QString::number(kDefaultFixedDelay));
        }
        // Read only in the fixed mode; an empty field is first refilled with the default so the
        // field and the stored value agree.
        settings.delay_time = static_cast<int>(FieldNumber(*fixed_delay_, kDefaultFixedDelay));
    }
    for (std::size_t mode = 0; mode < play_modes_.size(); ++mode) {
        if (play_modes_[mode]->isChecked()) {
            settings.play_type = static_cast<int>(mode);
        }
    }
    if (settings.play_type == 0) {
        if (play_times_->text().isEmpty()) {
            play_times_->setText(QString::number(kDefaultPlayTimes));
        }
        settings.play_times = static_cast<int>(FieldNumber(*play_times_, kDefaultPlayTimes));
    }
    // Written through the page actions, the same path as the records.
    controller_.Actions().SetMacroSettings(settings);
}

}  // namespace mousedeck::ui
