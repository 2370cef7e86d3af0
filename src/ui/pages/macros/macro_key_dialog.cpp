/*
 * Builds the key dialog used by the macro insert menu: a captioned key capture field above an OK
 * button that accepts. Each captured key that has a name and is a press replaces the stored key
 * and has its name shown in the field, so the last such press wins. VirtualKey then reads the
 * stored key.
 */
#include "ui/pages/macros/macro_key_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/ui_texts.h"
#include "ui/widgets/key_capture.h"

namespace mousedeck::ui {
namespace {

constexpr int kKeyText = 103;
constexpr int kHintText = 385;
constexpr int kOkText = 22;

}  // namespace

MacroKeyDialog::MacroKeyDialog(const UiTexts& texts, QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts.Text(kKeyText));
    caption_ = new QLabel(texts.Text(kKeyText), this);
    field_ = new KeyCaptureField(this);
    field_->setPlaceholderText(texts.Text(kHintText));
    field_->setAccessibleName(texts.Text(kKeyText));
    caption_->setBuddy(field_);
    ok_ = new QPushButton(texts.Text(kOkText), this);
    ok_->setAccessibleName(texts.Text(kOkText));
    ok_->setAutoDefault(false);
    // The field takes Enter as a key, so OK is reached with Tab or the mouse.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(field_, &KeyCaptureField::keyCaptured, this, [this](const pages::buttons::DecodedKey& key) {
        // Releases are skipped so that letting go of the key does not replace the press that was
        // just shown.
        if (!key.name.empty() && !key.released) {
            key_ = key;
            field_->ShowKeyName(QString::fromStdString(key.name));
        }
    });

    auto* row = new QHBoxLayout();
    row->addWidget(caption_);
    row->addWidget(field_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    // Focus starts in the field so the first key typed is captured without a click.
    field_->setFocus();
}

}  // namespace mousedeck::ui
