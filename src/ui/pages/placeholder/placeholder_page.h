#pragma once

#include "ui/pages/device_page.h"

class QLabel;

namespace mousedeck::ui {

class UiTexts;

// Holds a tab's place until its page is built.
class PlaceholderPage : public DevicePage {
    Q_OBJECT
public:
    PlaceholderPage(const UiTexts& texts, int tab_text, QWidget* parent = nullptr);

    int TabText() const override { return tab_text_; }
    void Retranslate() override;

private:
    const UiTexts& texts_;
    const int tab_text_;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace mousedeck::ui
