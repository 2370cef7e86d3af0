/*
 * Builds the profiles' display names for profiles 1..kProfileCount, passing each stored name
 * through ProfileDisplayName and using the numbered default name when the database holds none; the
 * profile word is looked up once.
 */
#include "app/profile_names.h"

#include "app/application_controller.h"
#include "store/profile_setup.h"
#include "store/settings_database.h"

namespace mousedeck::app {

std::vector<std::string> ProfileDisplayNames(ApplicationController& controller) {
    const std::string word = controller.Texts().LangText(store::kProfileWordText);
    std::vector<std::string> names;
    for (int profile = 1; profile <= store::kProfileCount; ++profile) {
        const auto stored = controller.Database().GetProfileName(profile);
        names.push_back(stored ? store::ProfileDisplayName(*stored, word)
                               : store::DefaultProfileName(word, profile));
    }
    return names;
}

}  // namespace mousedeck::app
