#pragma once

#include <QDialog>

#include "pages/buttons/linux_key_decoder.h"

class QLabel;
class QPushButton;

namespace mousedeck::ui {

class KeyCaptureField;
class UiTexts;

// The small dialog of the insert menu's key entry: a key capture field that
// takes the last key pressed, and OK. Closing it without a key leaves the
// captured key at 0.
class MacroKeyDialog : public QDialog {
    Q_OBJECT
public:
    explicit MacroKeyDialog(const UiTexts& texts, QWidget* parent = nullptr);

    int VirtualKey() const { return key_.virtual_key; }
    KeyCaptureField& Field() { return *field_; }
    QPushButton& OkButton() { return *ok_; }

private:
    pages::buttons::DecodedKey key_;
    QLabel* caption_ = nullptr;
    KeyCaptureField* field_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace mousedeck::ui
