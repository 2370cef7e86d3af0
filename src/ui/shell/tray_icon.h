#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace mousedeck::ui {

class UiTexts;

// The tray icon: the application icon, the device name (and the battery
// level when known) as tip; a click shows the window; the menu shows the
// window, switches the profile and exits. Absent on a desktop without a
// tray (Available() false): the window then never hides itself.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(const UiTexts& texts, const QIcon& icon, const QString& device_name, QObject* parent = nullptr);
    ~TrayIcon() override;

    static bool Available();
    bool Shown() const;
    void Show();
    // Before the program ends: the icon goes at once.
    void Remove();

    void SetBattery(std::optional<int> percent);
    void SetProfiles(const QStringList& names, int current);  // current: 1..4, 0 none
    void Retranslate();
    QString Tip() const;
    QMenu& Menu() { return *menu_; }

signals:
    void showWindowRequested();
    void profileChosen(int profile);
    void exitRequested();

private:
    void UpdateTip();

    const UiTexts& texts_;
    const QString device_name_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* show_ = nullptr;
    QMenu* profiles_ = nullptr;
    QActionGroup* profile_group_ = nullptr;
    QAction* exit_ = nullptr;
    std::optional<int> battery_;
};

}  // namespace mousedeck::ui
