#pragma once

#include <QWidget>

namespace mousedeck::ui {

// One tab of the device pages. Each feature's page lives in its own folder
// under pages/ and plugs in as one of these.
class DevicePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The language text of the page's tab.
    virtual int TabText() const = 0;
    // Show the database's values again (the core's RefreshPage).
    virtual void Refresh() {}
    // Set every caption again in the current language.
    virtual void Retranslate() {}
};

}  // namespace mousedeck::ui
