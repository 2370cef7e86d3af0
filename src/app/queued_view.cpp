#include "app/queued_view.h"

#include <utility>

namespace mousedeck::app {

QueuedView::QueuedView(UserView& target, UiPost post, std::thread::id ui_thread)
    : target_(target), poster_(std::move(post), ui_thread) {}

MessageAnswer QueuedView::AskMessageBox(int title_text, int message_text, MessageButtons buttons) {
    if (!poster_.OnUiThread()) {
        // Waiting for the UI thread here could deadlock it against a worker it
        // waits for; the safe answer leaves everything as it was.
        poster_.CountUnanswered();
        return MessageAnswer::kSecondButton;
    }
    return target_.AskMessageBox(title_text, message_text, buttons);
}

}  // namespace mousedeck::app
