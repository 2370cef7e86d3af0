/*
 * Turns the buttons of the mouse in use into rows and prints them as aligned text and as a JSON
 * array. ReadButtons walks the description's buttons in order and fills each row from the current
 * profile's stored binding if there is one, else from the product's own function. PutButtons
 * measures every row first, then writes each line padded to the widest name and function.
 */
#include "button_rows.h"

#include <algorithm>

#include "base/display_width.h"
#include "pages/buttons/binding_description.h"
#include "pages/buttons/button_assignment.h"
#include "pages/buttons/function_words.h"

namespace mousedeck::ctl {
namespace {

// Joins with single blanks; an empty vector gives an empty string, which later leaves out the
// bracketed words column.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

}  // namespace

std::vector<ButtonRow> ReadButtons(Session& session) {
    auto& controller = session.Controller();
    const int profile = controller.CurrentProfile();
    std::vector<ButtonRow> rows;
    for (const devices::DescriptionButton& button : controller.Description().buttons) {
        ButtonRow row;
        row.key_code = button.key_value;
        row.name = session.Text(button.name, "Button " + std::to_string(button.key_value));
        row.word = pages::buttons::ButtonWord(session.Texts().LangText(button.name));
        // A stored binding marks the row assigned and takes its description and words from the
        // binding's macro fields; without one the description's own function is shown, with 0 as
        // the second value.
        if (const auto binding = controller.Database().GetBinding(profile, button.key_value)) {
            row.assigned = true;
            row.function = pages::buttons::DescribeBinding(*binding, session.Texts(), session.Language());
            row.words = Joined(pages::buttons::FunctionWordsOf(binding->macro_type, binding->macro_value,
                                                               binding->macro_value2));
        } else {
            row.function = session.Texts().LangText(button.description);
            row.words = Joined(pages::buttons::FunctionWordsOf(button.func_type, button.func_value, 0));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PutButtons(const std::vector<ButtonRow>& rows, Report& report) {
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    // Widths are taken in display columns over all rows before any line is written, so every line
    // uses the same column positions.
    std::size_t name_width = 0;
    std::size_t function_width = 0;
    for (const ButtonRow& row : rows) {
        name_width = std::max(name_width, base::DisplayWidth(row.name));
        function_width = std::max(function_width, base::DisplayWidth(row.function));
    }
    for (const ButtonRow& row : rows) {
        buttons.push_back({{"key_code", row.key_code},
                           {"name", row.name},
                           {"word", row.word},
                           {"function", row.function},
                           {"words", row.words},
                           {"default", !row.assigned}});
        // Padded by terminal columns: names and functions may hold wide
        // (CJK) characters or symbols of several bytes.
        std::string line = "  " + std::to_string(row.key_code) + "  " +
                           base::PadToWidth(row.name, name_width + 2) + row.function;
        // Pads the function to the widest one plus two columns: with function_width 12 and a
        // function 8 columns wide, 6 blanks precede "[words]". The subtraction cannot wrap,
        // because function_width is the maximum.
        if (!row.words.empty()) {
            line += std::string(function_width - base::DisplayWidth(row.function) + 2, ' ') + "[" +
                    row.words + "]";
        }
        if (!row.assigned) {
            line += " (default)";
        }
        report.Line(line);
    }
    report.Json()["buttons"] = buttons;
}

}  // namespace mousedeck::ctl
