/*
 * Lays out the device cards in a scrolling grid whose column count follows the view's width.
 * AddCard makes each card, wires its click to cardChosen with that card's device type, and
 * re-flows the grid. Clear deletes every card. PlaceCards works out the columns from the first
 * card's size hint on every add and every resize, so it treats all cards as one width. Card and
 * SelectCard find cards by device type with a linear pass over cards_.
 */
#include "ui/shell/device_cards_view.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shell/device_card.h"

namespace mousedeck::ui {
namespace {

constexpr int kMargin = 32;

}  // namespace

// The scroll area holds a content widget whose column puts the grid above a stretch, so a few
// cards stay at the top instead of spreading down the view.
DeviceCardsView::DeviceCardsView(const UiTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(
        Qt::NoFocus);  // a tab stop on the frame itself says nothing; it follows the focused control
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid_ = new QGridLayout();
    grid_->setSpacing(24);
    outer->addLayout(grid_);
    outer->addStretch(1);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void DeviceCardsView::Clear() {
    for (DeviceCard* card : cards_) {
        delete card;
    }
    cards_.clear();
    // selected_ returns to its starting value of 0 together with the emptied list.
    selected_ = 0;
}

DeviceCard& DeviceCardsView::AddCard(int device_type, const QString& name, const QString& picture,
                                     std::vector<int> modes, bool has_battery) {
    auto* card = new DeviceCard(texts_, device_type, name, picture, std::move(modes), has_battery, this);
    // The device type is captured by value, so the signal reports the type the card was made with,
    // whatever its place in the grid.
    connect(card, &QAbstractButton::clicked, this, [this, device_type] { emit cardChosen(device_type); });
    cards_.push_back(card);
    PlaceCards();
    return *card;
}

DeviceCard* DeviceCardsView::Card(int device_type) {
    // Returns the first card with that type, or nullptr when none has it; MainWindow checks for
    // null before each use.
    const auto it = std::find_if(cards_.begin(), cards_.end(), [device_type](const DeviceCard* card) {
        return card->DeviceType() == device_type;
    });
    return it == cards_.end() ? nullptr : *it;
}

void DeviceCardsView::SelectCard(int device_type) {
    selected_ = device_type;
    for (DeviceCard* card : cards_) {
        // Every card is told, so the previous selection is cleared. A type with no card leaves no
        // card selected, but selected_ still holds it.
        card->SetSelected(card->DeviceType() == device_type);
    }
}

void DeviceCardsView::Retranslate() {
    for (DeviceCard* card : cards_) {
        card->Retranslate();
    }
}

void DeviceCardsView::PlaceCards() {
    if (cards_.empty()) {
        return;
    }
    const int card_width = cards_.front()->sizeHint().width();
    const int spacing = grid_->horizontalSpacing();
    // The columns are (available width + spacing) / (card width + spacing), with a minimum of one.
    // For example, a width of 1000 less the margins of 64, with spacing 24 and card width 280,
    // gives (936 + 24) / 304 = 3 columns.
    const int columns = std::max(1, (width() - 2 * kMargin + spacing) / (card_width + spacing));
    for (DeviceCard* card : cards_) {
        // Each card is taken out first so that the loop below can put it at its new row and
        // column.
        grid_->removeWidget(card);
    }
    // The cards flow from the left; the space to their right stays empty.
    const int used = std::min<int>(columns, static_cast<int>(cards_.size()));
    // Only the column just right of the last used one stretches. With 3 columns and 5 cards,
    // column 3 takes the spare width. The loop runs up to cards_.size() so that a stretch left
    // over from a wider layout is reset.
    for (int column = 0; column <= static_cast<int>(cards_.size()); ++column) {
        grid_->setColumnStretch(column, column == used ? 1 : 0);
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // Card i goes to row i / columns and column i % columns, so with 3 columns card 4 lands at
        // row 1, column 1.
        grid_->addWidget(cards_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns,
                         Qt::AlignLeft | Qt::AlignTop);
    }
    // Reading order is the tab order.
    for (std::size_t i = 1; i < cards_.size(); ++i) {
        setTabOrder(cards_[i - 1], cards_[i]);
    }
}

void DeviceCardsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid is laid out again on every resize, so the column count follows the new width.
    PlaceCards();
}

}  // namespace mousedeck::ui
