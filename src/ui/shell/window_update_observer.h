#pragma once

#include "update/update_observer.h"

namespace mousedeck::ui {

class MainWindow;

// The update service's calls as the window shows them so far: the status
// line and button of the settings page, and the wait for a flash at exit.
// Used on the Qt thread (QueuedUpdateObserver hands it the others' calls).
class WindowUpdateObserver : public update::UpdateObserver {
public:
    explicit WindowUpdateObserver(MainWindow& window) : window_(window) {}

    void ShowAppUpdateStatus(const std::string& text) override;
    void EnableAppUpdateButton(bool enabled) override;
    void OfferAppUpdate(const std::string& latest_version) override;

private:
    MainWindow& window_;
};

}  // namespace mousedeck::ui
