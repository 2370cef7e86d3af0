/*
 * An overlay showing the saving caption above an endless bar near the bottom of the window.
 * ShowFor places, shows and raises it, then restarts a single-shot timer that hides it after
 * kShownMilliseconds.
 */
#include "ui/shell/wait_notice.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {
constexpr int kSavingText = 630;
}

WaitNotice::WaitNotice(const UiTexts& texts, QWidget* window) : QFrame(window), texts_(texts) {
    setObjectName(QStringLiteral("WaitNotice"));
    // Mouse events pass through and focus is refused, so the window beneath keeps working while
    // the overlay is shown.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);  // endless
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(caption_);
    layout->addWidget(bar);
    timer_.setSingleShot(true);
    timer_.setInterval(kShownMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
    Retranslate();
}

// A call while the overlay is already shown restarts the timer, which extends the display.
void WaitNotice::ShowFor() {
    Place();
    show();
    raise();
    timer_.start();
}

void WaitNotice::Retranslate() {
    caption_->setText(texts_.Text(kSavingText));
    setAccessibleName(caption_->text());
}

// At least 280 pixels wide, centred horizontally, with its bottom 48 pixels above the window's
// bottom: an 800x600 window and a 300x70 hint give position (250, 482).
void WaitNotice::Place() {
    adjustSize();
    const QWidget* window = parentWidget();
    const QSize size = sizeHint().expandedTo(QSize(280, 0));
    resize(size);
    move((window->width() - size.width()) / 2, window->height() - size.height() - 48);
}

}  // namespace mousedeck::ui
