#pragma once

#include <QString>
#include <QStringView>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace mousedeck::ui {

class UiTexts;

// How the DPI pop-up reaches the person. Wayland lets no program place its
// own windows, so there a desktop notification stands in for the window;
// without a notification service nothing is shown.
enum class DpiPopupMode { kWindow, kNotification, kNothing };
DpiPopupMode ChooseDpiPopupMode(QStringView platform_name, bool notification_service);

// The value after a DPI change, at the bottom-right of the primary screen
// for two seconds after the last change. A tool window that never takes
// focus, so the game or the page keeps the keyboard.
class DpiPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 2000;
    static constexpr int kBarMaximum = 16000;
    static constexpr QSize kSize{300, 130};
    static constexpr int kScreenMargin = 2;

    // The mode comes from the running platform and the session bus.
    DpiPopup(const UiTexts& texts, const QString& device_name, QWidget* parent = nullptr);
    DpiPopup(const UiTexts& texts, const QString& device_name, DpiPopupMode mode, QWidget* parent = nullptr);

    void Show(int dpi);  // show, or keep showing for two more seconds
    void SetDeviceName(const QString& name) { device_name_ = name; }
    void SetShownMilliseconds(int milliseconds) { timer_.setInterval(milliseconds); }
    void Retranslate();

    DpiPopupMode Mode() const { return mode_; }
    int Value() const { return value_; }
    QString ValueText() const;
    int BarValue() const;
    QToolButton& CloseButton() { return *close_; }
    uint LastNotification() const { return notification_id_; }  // 0: none yet

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowWindow();
    void Notify();

    const UiTexts& texts_;
    QString device_name_;
    DpiPopupMode mode_;
    int value_ = 0;
    uint notification_id_ = 0;
    bool notifying_ = false;     // a call waits for its id
    bool notify_again_ = false;  // a newer value came meanwhile
    QLabel* value_label_ = nullptr;
    QLabel* unit_label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QToolButton* close_ = nullptr;
    QTimer timer_;
};

}  // namespace mousedeck::ui
