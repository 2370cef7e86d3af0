#pragma once

#include <QDialog>

#include "app/user_view.h"

namespace mousedeck::ui {

class UiTexts;

// The program's message box: a title, a message and one button (text 20) or
// two (23 confirm, 25 cancel). Escape and closing the box answer with the
// second button, as does ClosePopups.
class MessageBox : public QDialog {
    Q_OBJECT
public:
    MessageBox(const UiTexts& texts, int title_text, int message_text, app::MessageButtons buttons,
               QWidget* parent);
    // A one-button box whose message names something of the user's (a file).
    MessageBox(const UiTexts& texts, int title_text, const QString& message, QWidget* parent);

    // Shows the box modally and returns the answer.
    static app::MessageAnswer Ask(const UiTexts& texts, int title_text, int message_text,
                                  app::MessageButtons buttons, QWidget* parent);

private:
    void Build(const UiTexts& texts, int title_text, const QString& message, app::MessageButtons buttons);
};

}  // namespace mousedeck::ui
