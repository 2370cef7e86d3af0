/*
 * Shows a mouse picture, a list of the product's buttons and a panel of function lists for editing
 * which function each button performs in the current profile. SetButtons supplies the button
 * descriptions or placeholders, Refresh rebuilds the function lists and button rows from the
 * database, and Select with ShowFunction loads the selected button's binding into the lists and
 * marks the list it belongs to. Choices from the lists, the key panel, the parameter panel and the
 * disable button pass a reassignability check and AssignFunction, are stored through the
 * controller's actions, and are followed by Refresh and reselection of the earlier row. The
 * filling_ flag keeps row changes made during Refresh from selecting rows early.
 */
#include "ui/pages/buttons/buttons_page.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/application_controller.h"
#include "pages/buttons/binding_description.h"
#include "pages/buttons/button_assignment.h"
#include "pages/buttons/dpi_functions.h"
#include "pages/buttons/family6_functions.h"
#include "pages/buttons/function_family.h"
#include "pages/buttons/function_lookup.h"
#include "pages/buttons/key_label.h"
#include "pages/buttons/key_tables.h"
#include "pages/buttons/macro_names.h"
#include "pages/buttons/mouse_functions.h"
#include "pages/buttons/multimedia_functions.h"
#include "pages/buttons/shortcut_functions.h"
#include "store/settings_database.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/key_capture.h"
#include "ui/widgets/mouse_picture.h"

namespace mousedeck::ui {
namespace {

namespace buttons = pages::buttons;
namespace family = pages::buttons::family;

constexpr int kTabText = 801;
constexpr int kKeyWordText = 103;  // placeholder rows: "<Key> 1" ...
constexpr int kResetOneText = 104;
constexpr int kDisabledText = 139;
constexpr int kKeyPanelText = 160;
constexpr int kKeyFieldText = 162;
constexpr int kParameterPanelText = 182;
constexpr int kCloseText = 183;
constexpr int kParameterBText = 185;
constexpr int kParameterAText = 186;
constexpr int kMillisecondsText = 187;
constexpr int kOkText = 38;
// One caption per function list, in the same index order as the List values and lists_.
constexpr std::array<int, 6> kListTexts = {870, 871, 872, 873, 874, 875};
constexpr int kResetAllText = 876;
constexpr int kListCaptionText = 877;

// Shown until a description names the product's buttons.
struct Placeholder {
    int key_value;
    int description;
};
// Key values and description texts for six placeholder rows, in row order; their names are built
// in Refresh because name stays 0.
constexpr std::array<Placeholder, 6> kPlaceholders = {
    Placeholder{0, 106}, {2, 107}, {1, 108}, {3, 109}, {4, 110}, {7, 151}};

// Each list's entry that a button without a function of that list shows.
constexpr std::array<int, 6> kDefaultEntries = {0, 3, 0, 2, 0, 0};

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ButtonsPage::ButtonsPage(const UiTexts& texts, app::ApplicationController& controller,
                         const QString& skin_folder, Ask ask, QWidget* parent)
    : DevicePage(parent),
      texts_(texts),
      controller_(controller),
      skin_folder_(skin_folder),
      ask_(std::move(ask)) {
    picture_ = new MousePicture(this);
    picture_->setFocusPolicy(Qt::NoFocus);  // the list is the keyboard's way
    list_ = new QListWidget(this);
    list_->setMinimumWidth(220);
    list_->setSpacing(2);
    // Row changes made while Refresh rebuilds the list, and the -1 of an emptied list, are
    // ignored; Refresh selects a row itself afterwards.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_ && row >= 0) {
            Select(row);
        }
    });
    // A marker click only moves the list's current row, which reaches Select through the signal
    // above, so picture and list stay in step.
    connect(picture_, &MousePicture::markerClicked, this, [this](int row) { list_->setCurrentRow(row); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(24);
    layout->addWidget(picture_, 3);
    layout->addWidget(list_, 2);
    // The function area must exist before SetButtons, whose Refresh fills the lists and whose
    // ShowFunction hides the panels.
    layout->addWidget(BuildFunctionArea(), 3);
    // With no description the page starts with placeholder rows, so buttons_ is non-empty and the
    // Retranslate below also refreshes.
    SetButtons({});
    Retranslate();
}

int ButtonsPage::TabText() const {
    return kTabText;
}

// --- building ---

QWidget* ButtonsPage::BuildFunctionArea() {
    function_group_ = new QGroupBox(this);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Grid row i holds caption i and list i; casting the index to List ties each combo's
    // activation to its function family.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        list_captions_[i] = new QLabel(function_group_);
        lists_[i] = new QComboBox(function_group_);
        lists_[i]->setMinimumContentsLength(12);
        list_captions_[i]->setBuddy(lists_[i]);
        grid->addWidget(list_captions_[i], static_cast<int>(i), 0);
        grid->addWidget(lists_[i], static_cast<int>(i), 1);
        const auto list = static_cast<List>(i);
        // activated fires only on a user's choice, not on the setCurrentIndex calls of
        // ShowFunction, so loading a binding never stores one.
        connect(lists_[i], &QComboBox::activated, this,
                [this, list](int index) { OnListChosen(list, index); });
    }
    grid->setColumnStretch(1, 1);

    key_button_ = new QPushButton(function_group_);
    parameter_button_ = new QPushButton(function_group_);
    disabled_ = new QPushButton(function_group_);
    disabled_->setCheckable(true);
    connect(key_button_, &QPushButton::clicked, this, &ButtonsPage::OpenKeyPanel);
    connect(parameter_button_, &QPushButton::clicked, this, &ButtonsPage::OpenParameterPanel);
    connect(disabled_, &QPushButton::clicked, this, [this] {
        // The click has already toggled the checkable button; clearing it here leaves it unchecked
        // when the assignment is refused or not stored.
        Mark(std::nullopt, false);  // marked by the refresh once stored
        Assign({family::kDisabled, buttons::kDisabledValue, 0, kDisabledText, {}});
    });
    auto* choices = new QHBoxLayout();
    choices->addWidget(key_button_);
    choices->addWidget(parameter_button_);
    choices->addWidget(disabled_);
    choices->addStretch(1);

    reset_one_ = new QToolButton(function_group_);
    reset_one_->setIcon(QIcon(skin_folder_ + QStringLiteral("/icons/restore.svg")));
    reset_one_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    reset_all_ = new QPushButton(function_group_);
    connect(reset_one_, &QToolButton::clicked, this, &ButtonsPage::ResetSelected);
    connect(reset_all_, &QPushButton::clicked, this, &ButtonsPage::ResetAll);
    auto* resets = new QHBoxLayout();
    resets->addWidget(reset_one_);
    resets->addStretch(1);
    resets->addWidget(reset_all_);

    auto* layout = new QVBoxLayout(function_group_);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addLayout(choices);
    layout->addWidget(BuildKeyPanel());
    layout->addWidget(BuildParameterPanel());
    layout->addStretch(1);
    layout->addLayout(resets);
    return function_group_;
}

QFrame* ButtonsPage::BuildKeyPanel() {
    key_panel_ = new QFrame(function_group_);
    key_panel_->setObjectName(QStringLiteral("Panel"));
    key_caption_ = new QLabel(key_panel_);
    key_close_ = new QToolButton(key_panel_);
    key_close_->setText(QStringLiteral("×"));
    auto* capture = new KeyCaptureField(key_panel_);
    connect(capture, &KeyCaptureField::keyCaptured, this, [this](const pages::buttons::DecodedKey& key) {
        TakeCapturedKey(key.virtual_key, QString::fromStdString(key.name));
    });
    key_field_ = capture;
    key_caption_->setBuddy(key_field_);
    auto* top = new QHBoxLayout();
    top->addWidget(key_caption_, 1);
    top->addWidget(key_close_);
    auto* toggles = new QHBoxLayout();
    // The order matters: StoreKey reads index 0 as Ctrl, 1 as Win, 2 as Alt and 3 as Shift.
    const std::array<const char*, 4> words = {"Ctrl", "Win", "Alt", "Shift"};
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        toggles_[i] = new QPushButton(QString::fromLatin1(words[i]), key_panel_);
        toggles_[i]->setCheckable(true);
        toggles_[i]->setAccessibleName(QString::fromLatin1(words[i]));
        toggles->addWidget(toggles_[i]);
    }
    toggles->addStretch(1);
    key_ok_ = new QPushButton(key_panel_);
    toggles->addWidget(key_ok_);
    connect(key_ok_, &QPushButton::clicked, this, &ButtonsPage::StoreKey);
    // Closing only hides the panel; the captured key and field are cleared when OpenKeyPanel runs
    // again.
    connect(key_close_, &QToolButton::clicked, key_panel_, &QWidget::hide);
    auto* layout = new QVBoxLayout(key_panel_);
    layout->addLayout(top);
    layout->addWidget(key_field_);
    layout->addLayout(toggles);
    key_panel_->hide();
    return key_panel_;
}

QFrame* ButtonsPage::BuildParameterPanel() {
    parameter_panel_ = new QFrame(function_group_);
    parameter_panel_->setObjectName(QStringLiteral("Panel"));
    parameter_caption_ = new QLabel(parameter_panel_);
    parameter_close_ = new QToolButton(parameter_panel_);
    parameter_close_->setText(QStringLiteral("×"));
    parameter_b_caption_ = new QLabel(parameter_panel_);
    parameter_b_ = new QLineEdit(parameter_panel_);
    parameter_a_caption_ = new QLabel(parameter_panel_);
    parameter_a_ = new QLineEdit(parameter_panel_);
    parameter_a_unit_ = new QLabel(parameter_panel_);
    // Both fields take at most five characters and are sized to fit five digits plus a margin.
    for (QLineEdit* field : {parameter_a_, parameter_b_}) {
        field->setMaxLength(5);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 20);
    }
    parameter_b_caption_->setBuddy(parameter_b_);
    parameter_a_caption_->setBuddy(parameter_a_);
    // Leaving a field clamps its value at once; StoreParameters clamps both again before reading
    // them.
    connect(parameter_b_, &QLineEdit::editingFinished, this,
            [this] { ClampParameter(*parameter_b_, buttons::kParameterBMin, buttons::kParameterBMax); });
    connect(parameter_a_, &QLineEdit::editingFinished, this,
            [this] { ClampParameter(*parameter_a_, buttons::kParameterAMin, buttons::kParameterAMax); });
    parameter_ok_ = new QPushButton(parameter_panel_);
    connect(parameter_ok_, &QPushButton::clicked, this, &ButtonsPage::StoreParameters);
    connect(parameter_close_, &QToolButton::clicked, parameter_panel_, &QWidget::hide);
    auto* grid = new QGridLayout(parameter_panel_);
    grid->addWidget(parameter_caption_, 0, 0, 1, 3);
    grid->addWidget(parameter_close_, 0, 3, Qt::AlignRight);
    grid->addWidget(parameter_b_caption_, 1, 0);
    grid->addWidget(parameter_b_, 1, 1);
    grid->addWidget(parameter_a_caption_, 2, 0);
    grid->addWidget(parameter_a_, 2, 1);
    grid->addWidget(parameter_a_unit_, 2, 2);
    grid->addWidget(parameter_ok_, 3, 3);
    grid->setColumnStretch(2, 1);
    parameter_panel_->hide();
    return parameter_panel_;
}

// Clears and refills all six lists; each entry's item data is the function value that OnListChosen
// reads back and ShowFunction searches with findData.
void ButtonsPage::FillLists() {
    const auto add = [this](List list, const QString& caption, int value) {
        lists_[static_cast<std::size_t>(list)]->addItem(caption, value);
    };
    for (QComboBox* combo : lists_) {
        combo->clear();
    }
    // The list tables set the order and each family's function table supplies the caption for a
    // value.
    for (const int value : buttons::kMouseFunctionList) {
        add(List::kMouse, texts_.Text(buttons::FindByValue(buttons::kMouseFunctions, value)->text), value);
    }
    for (const int value : buttons::kMultimediaList) {
        add(List::kMultimedia, texts_.Text(buttons::FindByValue(buttons::kMultimediaFunctions, value)->text),
            value);
    }
    for (const int value : buttons::kShortcutList) {
        add(List::kShortcut, texts_.Text(buttons::FindByValue(buttons::kShortcutFunctions, value)->text),
            value);
    }
    for (const int value : buttons::kDpiList) {
        const auto* entry = buttons::FindByValue(buttons::kDpiFunctions, value);
        // DPI entries without a language text show their fixed caption instead.
        add(List::kDpi,
            entry->text != 0 ? texts_.Text(entry->text)
                             : QString::fromUtf8(entry->fixed_caption.data(),
                                                 static_cast<qsizetype>(entry->fixed_caption.size())),
            value);
    }
    for (const int value : buttons::kSpecialList) {
        add(List::kSpecial, texts_.Text(buttons::FindByValue(buttons::kSpecialFunctions, value)->text),
            value);
    }
    FillMacroList();
}

// Macro entries carry the macro id as item data and are reread from the database on every Refresh,
// so added or renamed macros appear.
void ButtonsPage::FillMacroList() {
    QComboBox& macros = FamilyList(List::kMacro);
    macros.clear();
    for (const store::MacroEntry& macro : controller_.Database().ListMacros()) {
        macros.addItem(Qs(buttons::MacroListName(macro.name, controller_.Texts())), macro.macro_id);
    }
}

// --- showing ---

void ButtonsPage::SetButtons(std::vector<devices::DescriptionButton> described) {
    // Placeholders keep the page usable before a description arrives: six rows with name 0, which
    // Refresh shows as the key word and the row number, so the third row reads as the key word
    // followed by 3.
    buttons_ = std::move(described);
    if (buttons_.empty()) {
        for (std::size_t i = 0; i < kPlaceholders.size(); ++i) {
            devices::DescriptionButton placeholder;
            placeholder.name = 0;
            placeholder.key_value = kPlaceholders[i].key_value;
            placeholder.description = kPlaceholders[i].description;
            buttons_.push_back(placeholder);
        }
    }
    std::vector<MousePicture::Marker> markers;
    for (const devices::DescriptionButton& button : buttons_) {
        // Marker i belongs to row i; the picture reports clicks by that index.
        markers.push_back({QPointF(button.x1, button.y), QPointF(button.x2, button.y)});
    }
    picture_->SetMarkers(std::move(markers));
    Refresh();
}

void ButtonsPage::SetPicture(const QString& file) {
    picture_->Load(file);
    picture_->update();
}

std::string ButtonsPage::DefaultDescription(int row) const {
    // row must index buttons_; callers pass rows of the list Refresh built from it.
    return controller_.Texts().LangText(buttons_[static_cast<std::size_t>(row)].description);
}

int ButtonsPage::RowOf(int key_code) const {
    // The first row with that key value wins; -1 when no row has that key.
    for (std::size_t row = 0; row < buttons_.size(); ++row) {
        if (buttons_[row].key_value == key_code) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

QString ButtonsPage::Description(int row) const {
    const QListWidgetItem* item = list_->item(row);
    // Returns the UserRole text Refresh set, the stored binding's description or the default one;
    // empty for a row that does not exist.
    return item == nullptr ? QString() : item->data(Qt::UserRole).toString();
}

void ButtonsPage::Refresh() {
    filling_ = true;
    FillLists();
    list_->clear();
    for (std::size_t row = 0; row < buttons_.size(); ++row) {
        const devices::DescriptionButton& button = buttons_[row];
        const QString name = button.name != 0 ? texts_.Text(button.name)
                                              : texts_.Text(kKeyWordText) + QLatin1Char(' ') +
                                                    QString::number(static_cast<int>(row) + 1);
        auto* item = new QListWidgetItem(list_);
        // UserRole + 1 holds the button name and UserRole the description; the default description
        // is written first and replaced below for buttons that have a stored binding.
        item->setData(Qt::UserRole + 1, name);
        item->setData(Qt::UserRole, Qs(DefaultDescription(static_cast<int>(row))));
    }
    const int profile = controller_.CurrentProfile();
    for (const store::ButtonBinding& binding : controller_.Database().ListBindings(profile)) {
        const int row = RowOf(binding.key_code);
        // Only layer-0 bindings of keys that have a row change a description; others are left out
        // of the list.
        if (binding.fn_layer == 0 && row >= 0) {
            list_->item(row)->setData(Qt::UserRole, Qs(buttons::DescribeBinding(binding, controller_.Texts(),
                                                                                texts_.LanguageId())));
        }
    }
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        // Each item shows two lines, the name above the description.
        item->setText(item->data(Qt::UserRole + 1).toString() + QLatin1Char('\n') +
                      item->data(Qt::UserRole).toString());
    }
    filling_ = false;
    list_->setCurrentRow(0);
    // Select is called directly so row 0's function is shown whether or not setCurrentRow emitted
    // a change; callers that want another row select it afterwards.
    Select(0);
}

void ButtonsPage::Select(int row) {
    // Rows outside buttons_ are ignored, so a -1 from an emptied list changes nothing.
    if (row < 0 || row >= static_cast<int>(buttons_.size())) {
        return;
    }
    selected_key_ = buttons_[static_cast<std::size_t>(row)].key_value;
    picture_->SetSelected(row);
    function_group_->setTitle(list_->item(row)->data(Qt::UserRole + 1).toString());
    ShowFunction();
}

void ButtonsPage::ShowFunction() {
    // Every selection starts from the same state: panels closed, toggles off and each list on its
    // default entry.
    key_panel_->hide();
    parameter_panel_->hide();
    for (QPushButton* toggle : toggles_) {
        toggle->setChecked(false);
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const QSignalBlocker block(lists_[i]);
        // The default entry is capped at the last item: kDefaultEntries gives 3 for the second
        // list, so a list of two items shows index 1, and an empty list such as one with no macros
        // gets -1, no selection.
        lists_[i]->setCurrentIndex(std::min(kDefaultEntries[i], lists_[i]->count() - 1));
    }
    // The mouse list stays marked unless the binding names another family; this also covers a
    // missing binding and families with no list here.
    std::optional<List> marked = List::kMouse;
    bool disabled = false;
    auto binding = controller_.Database().GetBinding(controller_.CurrentProfile(), selected_key_);
    if (!binding) {
        // A button without a row does its default: show that, not the first
        // entry of the mouse functions (the rear side button is no left click).
        if (const auto fallback = buttons::DefaultFunctionOf(buttons_, selected_key_)) {
            binding = store::ButtonBinding{};
            binding->macro_type = fallback->family;
            binding->macro_value = fallback->value;
        }
    }
    const auto choose = [this, &marked](List list, int value) {
        QComboBox& combo = FamilyList(list);
        const QSignalBlocker block(&combo);
        // A value not found leaves the list on its default entry but still marks that list.
        const int index = combo.findData(value);
        if (index >= 0) {
            combo.setCurrentIndex(index);
        }
        // Another family sets the mouse list back to its first entry so it does not appear to hold
        // a function too.
        if (list != List::kMouse) {
            const QSignalBlocker mouse_block(&FamilyList(List::kMouse));
            FamilyList(List::kMouse).setCurrentIndex(0);
        }
        marked = list;
    };
    if (binding) {
        switch (binding->macro_type) {
            case family::kMouse:
                choose(List::kMouse, binding->macro_value);
                break;
            case family::kMultimedia:
                choose(List::kMultimedia, binding->macro_value);
                break;
            case family::kMacro:
                choose(List::kMacro, binding->macro_value);
                break;
            case family::kShortcut:
                choose(List::kShortcut, binding->macro_value);
                break;
            case family::kDpi:
                choose(List::kDpi, binding->macro_value);
                break;
            case family::kSpecial:
                choose(List::kSpecial, binding->macro_value);
                break;
            case family::kDisabled:
                // A disabled button marks no list and checks the disable button instead.
                FamilyList(List::kMouse).setCurrentIndex(0);
                marked = std::nullopt;
                disabled = true;
                break;
            default:
                break;  // keyboard keys and rapid fire keep the defaults
        }
    }
    Mark(marked, disabled);
}

void ButtonsPage::Mark(std::optional<List> list, bool disabled) {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // At most one list is marked: the one whose index equals list, none when list is empty.
        const bool on = list && static_cast<std::size_t>(*list) == i;
        lists_[i]->setProperty("marked", on);
        list_captions_[i]->setProperty("marked", on);
        // Each caption's style is reapplied so style sheet rules on the marked property see the
        // new value.
        list_captions_[i]->style()->unpolish(list_captions_[i]);
        list_captions_[i]->style()->polish(list_captions_[i]);
    }
    disabled_->setChecked(disabled);
}

bool ButtonsPage::Marked(List list) const {
    return lists_[static_cast<std::size_t>(list)]->property("marked").toBool();
}

void ButtonsPage::Retranslate() {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        list_captions_[i]->setText(texts_.Text(kListTexts[i]));
        lists_[i]->setAccessibleName(texts_.Text(kListTexts[i]));
    }
    list_->setAccessibleName(texts_.Text(kListCaptionText));
    key_button_->setText(texts_.Text(kKeyPanelText));
    parameter_button_->setText(texts_.Text(kParameterPanelText));
    disabled_->setText(texts_.Text(kDisabledText));
    reset_one_->setText(texts_.Text(kResetOneText));
    reset_one_->setToolTip(texts_.Text(kResetOneText));
    reset_one_->setAccessibleName(texts_.Text(kResetOneText));
    reset_all_->setText(texts_.Text(kResetAllText));
    key_caption_->setText(texts_.Text(kKeyPanelText));
    key_field_->setPlaceholderText(texts_.Text(kKeyFieldText));
    key_field_->setAccessibleName(texts_.Text(kKeyPanelText));
    key_ok_->setText(texts_.Text(kOkText));
    key_close_->setToolTip(texts_.Text(kCloseText));
    key_close_->setAccessibleName(texts_.Text(kCloseText));
    parameter_caption_->setText(texts_.Text(kParameterPanelText));
    parameter_b_caption_->setText(texts_.Text(kParameterBText));
    parameter_b_->setAccessibleName(texts_.Text(kParameterBText));
    parameter_a_caption_->setText(texts_.Text(kParameterAText));
    parameter_a_->setAccessibleName(texts_.Text(kParameterAText));
    parameter_a_unit_->setText(texts_.Text(kMillisecondsText));
    parameter_ok_->setText(texts_.Text(kOkText));
    parameter_close_->setToolTip(texts_.Text(kCloseText));
    parameter_close_->setAccessibleName(texts_.Text(kCloseText));
    // Refresh rebuilds every row, so the current row is saved and restored; std::max turns a -1
    // for no current row into row 0.
    if (!buttons_.empty()) {
        const int row = list_->currentRow();
        Refresh();  // names, descriptions and list entries in the new language
        list_->setCurrentRow(std::max(row, 0));
    }
}

// --- the user's choices ---

bool ButtonsPage::Reassignable() {
    // ask_ is called with false here and its result is unused; the reset questions pass true and
    // go on only when it returns true.
    if (const auto refusal = buttons::CheckReassignable(selected_key_)) {
        ask_(refusal->title_text, refusal->message_text, false);
        ShowFunction();  // the list shows the primary button's function again
        return false;
    }
    return true;
}

void ButtonsPage::Assign(const buttons::FunctionChoice& choice, const std::string& macro_name) {
    if (!Reassignable()) {
        return;
    }
    key_panel_->hide();
    parameter_panel_->hide();
    // AssignFunction decides, from the current profile and selected key, whether and what to
    // store; any outcome but kStore leaves the database and the page as they are.
    const buttons::Assignment assignment = buttons::AssignFunction(
        controller_.CurrentProfile(), selected_key_, choice, controller_.Texts(), macro_name);
    if (assignment.outcome != buttons::AssignmentOutcome::kStore) {
        return;
    }
    controller_.Actions().SetButtonBinding(assignment.binding);
    const int row = list_->currentRow();
    // Refresh selects row 0 and closes the panels through ShowFunction, so the row the user worked
    // on is selected again afterwards.
    Refresh();
    list_->setCurrentRow(row);
}

void ButtonsPage::OnListChosen(List list, int index) {
    QComboBox& combo = FamilyList(list);
    // The item data is the function value FillLists stored, not the row index.
    const int value = combo.itemData(index).toInt();
    switch (list) {
        case List::kMouse:
            Assign(
                {family::kMouse, value, 0, buttons::FindByValue(buttons::kMouseFunctions, value)->text, {}});
            break;
        case List::kMultimedia:
            Assign({family::kMultimedia,
                    value,
                    0,
                    buttons::FindByValue(buttons::kMultimediaFunctions, value)->text,
                    {}});
            break;
        case List::kMacro: {
            std::string name;
            // The name is looked up by id; if several macros share an id the last one's name is
            // taken, and an unmatched id leaves it empty.
            for (const store::MacroEntry& macro : controller_.Database().ListMacros()) {
                if (macro.macro_id == value) {
                    name = macro.name;
                }
            }
            Assign({family::kMacro, value, 0, 0, {}}, name);
            break;
        }
        case List::kShortcut:
            Assign({family::kShortcut,
                    value,
                    0,
                    buttons::FindByValue(buttons::kShortcutFunctions, value)->text,
                    {}});
            break;
        case List::kDpi: {
            const auto* entry = buttons::FindByValue(buttons::kDpiFunctions, value);
            Assign({family::kDpi, value, 0, entry->text, std::string(entry->fixed_caption)});
            break;
        }
        case List::kSpecial:
            Assign({family::kSpecial,
                    value,
                    0,
                    buttons::FindByValue(buttons::kSpecialFunctions, value)->text,
                    {}});
            break;
    }
}

void ButtonsPage::OpenKeyPanel() {
    if (!Reassignable()) {
        return;
    }
    // Opening the panel forgets any earlier capture, so OK without a new key press can store only
    // toggles or nothing.
    captured_key_ = 0;
    captured_name_.clear();
    key_field_->clear();
    parameter_panel_->hide();
    for (QPushButton* toggle : toggles_) {
        toggle->setChecked(false);
    }
    key_panel_->show();
    // Focus goes to the capture field so the next key press is captured.
    key_field_->setFocus();
}

void ButtonsPage::TakeCapturedKey(int virtual_key, const QString& name) {
    // Left and right Shift, Ctrl and Alt are the toggles' business.
    if (name.isEmpty() || (virtual_key >= 0xA0 && virtual_key <= 0xA5)) {
        return;
    }
    captured_key_ = virtual_key;
    captured_name_ = name;
    key_field_->setText(name);
}

void ButtonsPage::StoreKey() {
    buttons::ModifierToggles toggles;
    toggles.ctrl = toggles_[0]->isChecked();
    toggles.win = toggles_[1]->isChecked();
    toggles.alt = toggles_[2]->isChecked();
    toggles.shift = toggles_[3]->isChecked();
    const buttons::KeyLabel label = buttons::ComposeKeyLabel(toggles, key_field_->text().toStdString());
    // UsageOf turns the captured virtual key into the stored key value; captured_key_ is 0 after
    // opening either panel until a key is captured.
    const int usage = buttons::UsageOf(captured_key_);
    // Checked before Reassignable, so nothing is asked when there is nothing to store.
    if (usage <= 0 && label.mask <= 0) {
        return;  // neither a key nor a toggle
    }
    if (!Reassignable()) {
        return;
    }
    const buttons::Assignment assignment =
        buttons::AssignFunction(controller_.CurrentProfile(), selected_key_,
                                {family::kKeyboard, usage, label.mask, 0, label.label}, controller_.Texts());
    if (assignment.outcome == buttons::AssignmentOutcome::kStore) {
        controller_.Actions().SetButtonBinding(assignment.binding);
        const int row = list_->currentRow();
        // Refresh ends in ShowFunction, which hides both panels and unchecks the toggles; the
        // saved visibility reopens the key panel, with its toggles unchecked.
        const bool panel = key_panel_->isVisible();
        Refresh();
        list_->setCurrentRow(row);
        key_panel_->setVisible(panel);  // the panel stays open
    }
}

void ButtonsPage::OpenParameterPanel() {
    if (!Reassignable()) {
        return;
    }
    captured_key_ = 0;
    key_panel_->hide();
    // The fields always start from the defaults, not from the values stored last.
    parameter_a_->setText(QString::number(buttons::kParameterADefault));
    parameter_b_->setText(QString::number(buttons::kParameterBDefault));
    parameter_panel_->show();
    parameter_a_->setFocus();
}

// Text that is not a number becomes low, a number outside low to high is replaced by the nearer
// bound, and a number in range is left as typed; with bounds 1 and 50, "abc" becomes 1 and 70
// becomes 50.
void ButtonsPage::ClampParameter(QLineEdit& field, int low, int high) {
    bool number = false;
    const int typed = field.text().toInt(&number);
    const int clamped = std::clamp(number ? typed : low, low, high);
    if (!number || clamped != typed) {
        field.setText(QString::number(clamped));
    }
}

void ButtonsPage::StoreParameters() {
    // Both fields are clamped first so the values read below are in range even if editingFinished
    // did not fire.
    ClampParameter(*parameter_a_, buttons::kParameterAMin, buttons::kParameterAMax);
    ClampParameter(*parameter_b_, buttons::kParameterBMin, buttons::kParameterBMax);
    // Parameter A fills the value position and B the position StoreKey uses for the modifier mask.
    Assign({family::kParameterised,
            parameter_a_->text().toInt(),
            parameter_b_->text().toInt(),
            kParameterPanelText,
            {}});
}

void ButtonsPage::ResetSelected() {
    // Nothing changes unless ask_ confirms.
    if (!ask_(buttons::kResetQuestionTitle, buttons::kResetQuestionMessage, true)) {
        return;
    }
    // Only the selected key is reset; its row is selected again after Refresh.
    controller_.Actions().ResetButton(selected_key_);
    const int row = list_->currentRow();
    Refresh();
    list_->setCurrentRow(row);
}

void ButtonsPage::ResetAll() {
    if (!ask_(buttons::kResetQuestionTitle, buttons::kResetQuestionMessage, true)) {
        return;
    }
    controller_.Actions().ResetAllButtons();
    // No row is restored, so the page shows row 0 after all buttons are reset.
    Refresh();
}

}  // namespace mousedeck::ui
