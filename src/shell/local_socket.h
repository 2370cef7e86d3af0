#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace mousedeck::shell {

// A Unix-domain stream socket at a path, for one program's instances to
// reach each other: the first listens, later ones send it a line.

// Listens at `path` (replacing a socket file a crash left; only the owner
// may connect). Non-blocking and close-on-exec; invalid with `error` set
// when it cannot.
base::UniqueFd ListenLocal(const std::string& path, std::string& error);

// The next waiting connection of a listening socket, non-blocking; invalid
// when none waits.
base::UniqueFd AcceptLocal(int listening);

// Connects to `path` and writes `line`, trying again until `timeout` while
// nobody listens yet (the other instance may still be starting). True when
// the whole line was written.
bool SendLocal(const std::string& path, std::string_view line, std::chrono::milliseconds timeout);

}  // namespace mousedeck::shell
