#pragma once

#include <string>
#include <vector>

namespace mousedeck::app {

class ApplicationController;

// The four profiles' names as the window shows them (profile 1 first), in
// the current language's profile word for the default names.
std::vector<std::string> ProfileDisplayNames(ApplicationController& controller);

}  // namespace mousedeck::app
