#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "devices/device_description.h"
#include "pages/buttons/function_choice.h"
#include "ui/pages/device_page.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace mousedeck::app {
class ApplicationController;
}

namespace mousedeck::ui {

class MousePicture;
class UiTexts;

// The buttons tab: the mouse picture with a marker per button and the
// button list in step; for the selected button its function in one of the
// family lists, the keyboard-key panel (a key and the Ctrl, Win, Alt, Shift
// toggles), the rapid-fire panel (repeats and interval), Disabled, and the
// two resets. Every choice is stored through the page actions, which queue
// the button transfer. The primary button keeps its function.
class ButtonsPage : public DevicePage {
    Q_OBJECT
public:
    // A question or a notice in the window's message box; true for the
    // first button.
    using Ask = std::function<bool(int title_text, int message_text, bool two_buttons)>;

    ButtonsPage(const UiTexts& texts, app::ApplicationController& controller, const QString& skin_folder,
                Ask ask, QWidget* parent = nullptr);

    int TabText() const override;
    void Refresh() override;
    void Retranslate() override;

    // The description's buttons and picture (the core's calls).
    void SetButtons(std::vector<devices::DescriptionButton> buttons);
    void SetPicture(const QString& file);
    // The key the keyboard-key panel shows and would store: a virtual key and
    // its name (the key capture field calls this for every key it decodes).
    void TakeCapturedKey(int virtual_key, const QString& name);

    // For tests and accessibility checks.
    enum class List { kMouse, kMultimedia, kMacro, kShortcut, kDpi, kSpecial };
    int SelectedKeyCode() const { return selected_key_; }
    QListWidget& ButtonList() { return *list_; }
    MousePicture& Picture() { return *picture_; }
    QComboBox& FamilyList(List list) { return *lists_[static_cast<std::size_t>(list)]; }
    bool Marked(List list) const;
    QPushButton& KeyPanelButton() { return *key_button_; }
    QPushButton& ParameterPanelButton() { return *parameter_button_; }
    QPushButton& DisabledButton() { return *disabled_; }
    QFrame& KeyPanel() { return *key_panel_; }
    QFrame& ParameterPanel() { return *parameter_panel_; }
    QLineEdit& KeyField() { return *key_field_; }
    QPushButton& Toggle(int index) {
        return *toggles_[static_cast<std::size_t>(index)];
    }  // Ctrl, Win, Alt, Shift
    QPushButton& KeyOk() { return *key_ok_; }
    QLineEdit& ParameterA() { return *parameter_a_; }
    QLineEdit& ParameterB() { return *parameter_b_; }
    QPushButton& ParameterOk() { return *parameter_ok_; }
    QToolButton& ResetButton() { return *reset_one_; }
    QPushButton& ResetAllButton() { return *reset_all_; }
    QString Description(int row) const;

private:
    QWidget* BuildFunctionArea();
    QFrame* BuildKeyPanel();
    QFrame* BuildParameterPanel();
    void FillLists();
    void FillMacroList();
    void Select(int row);
    void ShowFunction();
    void Mark(std::optional<List> list, bool disabled);
    std::string DefaultDescription(int row) const;
    int RowOf(int key_code) const;

    // The rule every assignment and either panel's opening passes first.
    bool Reassignable();
    void Assign(const pages::buttons::FunctionChoice& choice, const std::string& macro_name = {});
    void OnListChosen(List list, int index);
    void OpenKeyPanel();
    void OpenParameterPanel();
    void StoreKey();
    void StoreParameters();
    void ClampParameter(QLineEdit& field, int low, int high);
    void ResetSelected();
    void ResetAll();

    const UiTexts& texts_;
    app::ApplicationController& controller_;
    const QString skin_folder_;
    const Ask ask_;
    std::vector<devices::DescriptionButton> buttons_;
    int selected_key_ = 0;
    int captured_key_ = 0;
    QString captured_name_;
    bool filling_ = false;

    MousePicture* picture_ = nullptr;
    QListWidget* list_ = nullptr;
    QGroupBox* function_group_ = nullptr;
    std::array<QLabel*, 6> list_captions_{};
    std::array<QComboBox*, 6> lists_{};
    QPushButton* key_button_ = nullptr;
    QPushButton* parameter_button_ = nullptr;
    QPushButton* disabled_ = nullptr;
    QToolButton* reset_one_ = nullptr;
    QPushButton* reset_all_ = nullptr;

    QFrame* key_panel_ = nullptr;
    QLabel* key_caption_ = nullptr;
    QLineEdit* key_field_ = nullptr;
    std::array<QPushButton*, 4> toggles_{};
    QPushButton* key_ok_ = nullptr;
    QToolButton* key_close_ = nullptr;

    QFrame* parameter_panel_ = nullptr;
    QLabel* parameter_caption_ = nullptr;
    QLabel* parameter_b_caption_ = nullptr;
    QLineEdit* parameter_b_ = nullptr;
    QLabel* parameter_a_caption_ = nullptr;
    QLineEdit* parameter_a_ = nullptr;
    QLabel* parameter_a_unit_ = nullptr;
    QPushButton* parameter_ok_ = nullptr;
    QToolButton* parameter_close_ = nullptr;
};

}  // namespace mousedeck::ui
