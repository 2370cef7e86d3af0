/*
 * Out-of-line members of EveryCallRecorder: Lines keeps each recorded text in call order without
 * its thread, and ShowButtons flattens a button list.
 */
#include "every_call_recorder.h"

namespace mousedeck::app::test {

std::vector<std::string> EveryCallRecorder::Lines() const {
    std::vector<std::string> lines;
    for (const auto& call : calls) {
        lines.push_back(call.line);
    }
    return lines;
}

// Records the count, then every key value followed by a comma, e.g. keys 3 and 5 give ShowButtons
// 2 3,5,
void EveryCallRecorder::ShowButtons(const std::vector<devices::DescriptionButton>& buttons) {
    std::ostringstream keys;
    for (const auto& button : buttons) {
        keys << button.key_value << ',';
    }
    Add("ShowButtons", buttons.size(), keys.str());
}

}  // namespace mousedeck::app::test
