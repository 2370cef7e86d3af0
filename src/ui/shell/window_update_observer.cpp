/*
 * Passes the update service's calls straight to MainWindow, turning std::string into QString; an
 * offered version is shown as a status line made of a catalogue text, ": " and the version.
 */
#include "ui/shell/window_update_observer.h"

#include "ui/shell/main_window.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {
constexpr int kNewVersionText = 582;
}

void WindowUpdateObserver::ShowAppUpdateStatus(const std::string& text) {
    window_.ShowAppUpdateStatus(QString::fromStdString(text));
}

void WindowUpdateObserver::EnableAppUpdateButton(bool enabled) {
    window_.EnableAppUpdateButton(enabled);
}

void WindowUpdateObserver::OfferAppUpdate(const std::string& latest_version) {
    window_.ShowAppUpdateStatus(window_.Texts().Text(kNewVersionText) + QStringLiteral(": ") +
                                QString::fromStdString(latest_version));
}

}  // namespace mousedeck::ui
