#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mousedeck::app {
class Session;
}

namespace mousedeck::ui {

class UiTexts;

// The settings page: language, start with the session (and minimised),
// what closing the window does, application updates, restore defaults,
// the product line's links, About, and Return. It writes the per-user
// settings itself; the rest it asks of the window through its signals.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(const UiTexts& texts, app::Session& session, bool tray_available, QWidget* parent = nullptr);

    // Read the settings again (the page is about to show).
    void Load();
    void Retranslate();
    void SetUpdateStatus(const QString& text);
    void EnableUpdateButton(bool enabled);
    void SetTrayAvailable(bool available);

    QComboBox& LanguageBox() { return *language_; }
    QCheckBox& AutostartBox() { return *autostart_; }
    QCheckBox& MinimisedBox() { return *minimised_; }

signals:
    void returnClicked();
    void languageChosen(int lcid);
    void updateCheckClicked();
    void restoreDefaultsClicked();
    void aboutClicked();
    void linkClicked(const QString& address);

private:
    void FillLanguages();
    void OnAutostartToggled(bool on);

    const UiTexts& texts_;
    app::Session& session_;
    bool tray_available_;
    QGroupBox* general_ = nullptr;
    QLabel* language_caption_ = nullptr;
    QComboBox* language_ = nullptr;
    QCheckBox* autostart_ = nullptr;
    QCheckBox* minimised_ = nullptr;
    QLabel* close_caption_ = nullptr;
    QRadioButton* close_hides_ = nullptr;
    QRadioButton* close_exits_ = nullptr;
    QButtonGroup* close_group_ = nullptr;
    QLabel* no_tray_ = nullptr;
    QGroupBox* updates_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* update_status_ = nullptr;
    QPushButton* update_check_ = nullptr;
    QGroupBox* device_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* website_ = nullptr;
    QPushButton* feedback_ = nullptr;
    QPushButton* questions_ = nullptr;
    QPushButton* about_ = nullptr;
    QPushButton* return_ = nullptr;
    bool loading_ = false;
};

}  // namespace mousedeck::ui
