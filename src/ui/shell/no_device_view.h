#pragma once

#include <QWidget>

class QLabel;

namespace mousedeck::ui {

class UiTexts;

// No mouse to work with: a picture and what to do.
class NoDeviceView : public QWidget {
    Q_OBJECT
public:
    NoDeviceView(const UiTexts& texts, const QString& skin_folder, QWidget* parent = nullptr);
    void Retranslate();

private:
    const UiTexts& texts_;
    QLabel* caption_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace mousedeck::ui
