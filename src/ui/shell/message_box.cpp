/*
 * Builds the program's modal message dialog, with a bold title, a wrapped and selectable message,
 * and either one button or two. Both constructors go through Build: the first looks up the message
 * by its text number, the second takes ready-made words and always gets the single button. Ask
 * runs a box on the stack and turns the dialog result into an answer.
 */
#include "ui/shell/message_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kOkText = 20;
constexpr int kConfirmText = 23;
constexpr int kCancelText = 25;

}  // namespace

MessageBox::MessageBox(const UiTexts& texts, int title_text, int message_text, app::MessageButtons buttons,
                       QWidget* parent)
    : QDialog(parent) {
    // The message number is turned into words here, so Build deals with ready text for both
    // constructors.
    Build(texts, title_text, texts.Text(message_text), buttons);
}

MessageBox::MessageBox(const UiTexts& texts, int title_text, const QString& message, QWidget* parent)
    : QDialog(parent) {
    Build(texts, title_text, message, app::MessageButtons::kOk);
}

void MessageBox::Build(const UiTexts& texts, int title_text, const QString& message_words,
                       app::MessageButtons buttons) {
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(texts.Text(title_text));
    setModal(true);
    auto* title = new QLabel(texts.Text(title_text), this);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is 15% larger than the dialog font: a 10 pt font becomes 11.5 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    auto* message = new QLabel(message_words, this);
    message->setWordWrap(true);
    // The minimum width keeps the wrapped message from folding into a narrow, tall column.
    message->setMinimumWidth(320);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* box = new QDialogButtonBox(this);
    // Any value other than kOk gets the confirm and cancel pair.
    if (buttons == app::MessageButtons::kOk) {
        QPushButton* ok = box->addButton(texts.Text(kOkText), QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
    } else {
        QPushButton* confirm = box->addButton(texts.Text(kConfirmText), QDialogButtonBox::AcceptRole);
        box->addButton(texts.Text(kCancelText), QDialogButtonBox::RejectRole);
        confirm->setDefault(true);
    }
    // The box's accept and reject roles end the dialog, so exec returns Accepted or Rejected.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(14);
    layout->addWidget(title);
    // Stretch factor 1 gives the message any extra height, so the buttons stay at the bottom.
    layout->addWidget(message, 1);
    layout->addWidget(box);
}

app::MessageAnswer MessageBox::Ask(const UiTexts& texts, int title_text, int message_text,
                                   app::MessageButtons buttons, QWidget* parent) {
    MessageBox box(texts, title_text, message_text, buttons, parent);
    // Cancel, Escape or closing the window all give Rejected and so the second answer, even for a
    // one-button box.
    return box.exec() == QDialog::Accepted ? app::MessageAnswer::kFirstButton
                                           : app::MessageAnswer::kSecondButton;
}

}  // namespace mousedeck::ui
