#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <string>

#include "pages/profiles/profile_file_format.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace mousedeck::app {
class ApplicationController;
}
namespace mousedeck::store {
class ProfileView;
}

namespace mousedeck::ui {

class UiTexts;

// The pop-up list of the four profiles under the header's profile button.
// One click makes a profile active (every setting is written again, also
// for the active one); F2 or a double click renames an entry at once; the
// import and export buttons read a profile file into, or write it from,
// the current profile. Closing it by clicking elsewhere after a rename
// makes the renamed profile active; Escape closes it without a change.
class ProfileList : public QFrame {
    Q_OBJECT
public:
    enum class FileChoice { kExport, kImport };
    // Returns the chosen path, empty when cancelled. The file dialogs by
    // default; tests answer for them.
    using ChooseFile = std::function<QString(FileChoice choice, QWidget* owner)>;

    // `view` shows the profile name again after an import.
    ProfileList(const UiTexts& texts, app::ApplicationController& controller, store::ProfileView& view,
                QWidget* parent);

    void SetFileChooser(ChooseFile choose) { choose_file_ = std::move(choose); }
    // Fills the list and opens just above `anchor`, or below it when the
    // screen has no room above.
    void Open(QWidget* anchor);

    QListWidget& List() { return *list_; }
    QPushButton& ImportButton() { return *import_; }
    QPushButton& ExportButton() { return *export_; }

signals:
    // A profile's name or the active profile changed.
    void profilesChanged();

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void Retranslate();
    void OnClicked(QListWidgetItem* item);
    void OnItemChanged(QListWidgetItem* item);
    void Activate(int profile);
    // Closes without the rename rule of a click elsewhere; `then` learns
    // whether a rename happened while the list was open.
    void CloseWith(const std::function<void(bool renamed)>& then);
    // Before a file choice: a rename first makes the selected profile active.
    void ActivateAfterRename(bool renamed, int selected);
    void Export();
    void Import();
    void ShowProblem(int title_text, const std::string& path, pages::profiles::ProfileFileStatus status);
    int SelectedProfile() const;

    const UiTexts& texts_;
    app::ApplicationController& controller_;
    store::ProfileView& view_;
    ChooseFile choose_file_;
    QListWidget* list_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* export_ = nullptr;
    // A single click waits for the double-click time, so a double click
    // starts a rename instead of choosing the profile.
    QTimer* click_timer_ = nullptr;
    int clicked_profile_ = 0;
    bool filling_ = false;
    int renamed_profile_ = 0;       // 0: nothing renamed since the list opened
    bool closing_handled_ = false;  // a choice or Escape closed it
};

}  // namespace mousedeck::ui
