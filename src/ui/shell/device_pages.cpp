/*
 * Keeps a tab bar and a stacked widget in step. Tab 0 is Home, with an empty placeholder in the
 * stack. Each AddPage appends a scrolled page and its tab, so tab n shows stack index n and
 * pages_[n-1]. A user's tab change switches the stack, then emits homeChosen for Home and
 * tabChanged for any tab. ShowTab makes the same switch from code but emits neither signal.
 */
#include "ui/shell/device_pages.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "ui/pages/device_page.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {
constexpr int kHomeText = 800;
}

DevicePages::DevicePages(const UiTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
    tabs_ = new QTabBar(this);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::StrongFocus);
    tabs_->addTab(texts_.Text(kHomeText));
    stack_ = new QStackedWidget(this);
    // The placeholder keeps stack indices equal to tab indices, so tab 1 shows the first added
    // page.
    stack_->addWidget(new QWidget(stack_));  // Home shows the cards instead
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        stack_->setCurrentIndex(tab);
        // The flag is true only inside ShowTab, so switches made in code move the stack but are
        // not reported as choices.
        if (switching_) {
            return;
        }
        if (tab == kHomeTab) {
            emit homeChosen();
        }
        emit tabChanged(tab);
    });
}

void DevicePages::AddPage(DevicePage* page) {
    pages_.push_back(page);
    // Pages scroll rather than clip on a small screen.
    auto* scroll = new QScrollArea(stack_);
    scroll->setFocusPolicy(
        Qt::NoFocus);  // a tab stop on the frame itself says nothing; it follows the focused control
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    stack_->addWidget(scroll);
    tabs_->addTab(texts_.Text(page->TabText()));
}

DevicePage* DevicePages::Page(int tab) const {
    // Home and any tab past the last page have no page; tab n maps to pages_[n-1].
    if (tab <= kHomeTab || tab > PageCount()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(tab - 1)];
}

void DevicePages::ShowTab(int tab) {
    // The flag must be set before setCurrentIndex, because the currentChanged handler runs inside
    // that call.
    switching_ = true;
    tabs_->setCurrentIndex(tab);
    stack_->setCurrentIndex(tab);
    switching_ = false;
}

int DevicePages::CurrentTab() const {
    return tabs_->currentIndex();
}

void DevicePages::SetTabShown(int tab, bool shown) {
    tabs_->setTabVisible(tab, shown);
}

bool DevicePages::TabShown(int tab) const {
    return tabs_->isTabVisible(tab);
}

void DevicePages::Retranslate() {
    tabs_->setTabText(kHomeTab, texts_.Text(kHomeText));
    // Each tab's label is looked up again from its page's TabText number, and then the page
    // retranslates its own contents.
    for (int tab = 1; tab <= PageCount(); ++tab) {
        DevicePage* page = Page(tab);
        tabs_->setTabText(tab, texts_.Text(page->TabText()));
        page->Retranslate();
    }
}

}  // namespace mousedeck::ui
