/*
 * Shows a centred picture from the skin folder, with a larger caption and a wrapped secondary hint
 * below it. Equal stretches above and below keep the group vertically centred. The label texts
 * come from UiTexts through Retranslate, which the constructor calls once and which can be called
 * again to reset them.
 */
#include "ui/shell/no_device_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "devices/discovery/discovery_view.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/picture.h"

namespace mousedeck::ui {
namespace {
constexpr int kHintText = 813;
}

NoDeviceView::NoDeviceView(const UiTexts& texts, const QString& skin_folder, QWidget* parent)
    : QWidget(parent), texts_(texts) {
    auto* picture = new Picture(this, QSize(320, 200));
    picture->Load(skin_folder + QStringLiteral("/no_device.svg"));
    picture->setMaximumSize(480, 300);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    QFont large = caption_->font();
    // The caption is 1.4 times the default size: 10 pt becomes 14 pt.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    caption_->setFont(large);
    hint_ = new QLabel(this);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    // A dynamic property that a style sheet can match to style the hint apart from the caption.
    hint_->setProperty("secondary", true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(caption_);
    layout->addWidget(hint_);
    layout->addStretch(1);
    // The labels are created empty and filled only here, so one method sets every text.
    Retranslate();
}

void NoDeviceView::Retranslate() {
    caption_->setText(texts_.Text(discovery::kCaptionNoDevice));
    hint_->setText(texts_.Text(kHintText));
}

}  // namespace mousedeck::ui
