/*
 * Holds a tab's place with its caption in larger type above a secondary note. Both strings are
 * looked up from the texts, and Retranslate reads both again.
 */
#include "ui/pages/placeholder/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {
constexpr int kComingText = 807;
}

PlaceholderPage::PlaceholderPage(const UiTexts& texts, int tab_text, QWidget* parent)
    : DevicePage(parent), texts_(texts), tab_text_(tab_text) {
    title_ = new QLabel(this);
    QFont large = title_->font();
    // Scales the label's own point size by 1.4, so a 10 pt font becomes 14 pt.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    title_->setFont(large);
    note_ = new QLabel(this);
    note_->setProperty("secondary", true);
    note_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addWidget(title_);
    layout->addWidget(note_);
    layout->addStretch(1);
    // Runs after both labels exist, since it sets text on each.
    Retranslate();
}

void PlaceholderPage::Retranslate() {
    title_->setText(texts_.Text(tab_text_));
    note_->setText(texts_.Text(kComingText));
}

}  // namespace mousedeck::ui
