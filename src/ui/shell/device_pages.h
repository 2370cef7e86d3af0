#pragma once

#include <QWidget>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace mousedeck::ui {

class DevicePage;
class UiTexts;

// The device pages: a tab bar (Home first) over the pages. Choosing Home
// asks for the device cards; the others show their page.
class DevicePages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHomeTab = 0;
    static constexpr int kButtonsTab = 1;

    DevicePages(const UiTexts& texts, QWidget* parent = nullptr);

    // Pages in tab order after Home.
    void AddPage(DevicePage* page);
    DevicePage* Page(int tab) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }

    void ShowTab(int tab);
    int CurrentTab() const;
    void SetTabShown(int tab, bool shown);
    bool TabShown(int tab) const;
    QTabBar& Tabs() { return *tabs_; }
    void Retranslate();

signals:
    void homeChosen();
    void tabChanged(int tab);

private:
    const UiTexts& texts_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<DevicePage*> pages_;
    bool switching_ = false;
};

}  // namespace mousedeck::ui
