/*
 * Forwards update observer calls to the target; off the UI thread the install question is declined
 * and counted instead of being waited for.
 */
#include "app/queued_update_observer.h"

namespace mousedeck::app {

QueuedUpdateObserver::QueuedUpdateObserver(update::UpdateObserver& target, UiPost post,
                                           std::thread::id ui_thread)
    : target_(target), poster_(std::move(post), ui_thread) {}

bool QueuedUpdateObserver::AskToInstallUpdate(const std::string& title, const std::string& message) {
    if (!poster_.OnUiThread()) {
        // Not waited for (see QueuedView::AskMessageBox): declining changes nothing.
        poster_.CountUnanswered();
        return false;
    }
    return target_.AskToInstallUpdate(title, message);
}

}  // namespace mousedeck::app
