#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace mousedeck::ui {

class UiTexts;

// The short notice after a setting was queued: over the window, never
// modal, never taking focus or input; it stays until two seconds after the
// last change.
class WaitNotice : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShownMilliseconds = 2000;

    WaitNotice(const UiTexts& texts, QWidget* window);

    void ShowFor();  // show, or keep showing for two more seconds
    void Retranslate();

private:
    void Place();

    const UiTexts& texts_;
    QLabel* caption_ = nullptr;
    QTimer timer_;
};

}  // namespace mousedeck::ui
