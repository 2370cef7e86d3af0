/*
 * Clears the shared alive flag on destruction, so still-queued UI closures skip their call.
 */
#include "app/ui_call_poster.h"

namespace mousedeck::app {

UiCallPoster::UiCallPoster(UiPost post, std::thread::id ui_thread)
    : post_(std::move(post)), ui_thread_(ui_thread), alive_(std::make_shared<bool>(true)) {}

UiCallPoster::~UiCallPoster() {
    *alive_ = false;
}

}  // namespace mousedeck::app
