/*
 * Implements the "button" command group: listing every button, setting one button's function, and
 * resetting one button or all of them. RunButton picks the subcommand, and the arguments are
 * checked before StartWithDevice opens a device session, so a mistyped command fails without a
 * mouse. SetButton parses the function words, resolves the button and, for a macro, the stored
 * macro. It then has AssignFunction build a binding, which Session::Perform carries out. After a
 * change the affected rows are read back through ReadButtons and put in the report, and Conclude
 * adds the outcome.
 */
#include "button_rows.h"
#include "commands.h"
#include "conclusion.h"
#include "pages/buttons/button_assignment.h"
#include "pages/buttons/function_family.h"
#include "pages/buttons/function_words.h"
#include "pages/buttons/macro_names.h"

namespace mousedeck::ctl {
namespace {

namespace buttons = pages::buttons;

// The row of one button after a change, with the whole list in the JSON.
void PutButton(Session& session, int key_code, Report& report) {
    // Rows are rebuilt from the current profile after the change, so the reported function is what
    // the database now holds; if no row has this key code, nothing is reported for the button.
    const std::vector<ButtonRow> rows = ReadButtons(session);
    for (const ButtonRow& row : rows) {
        if (row.key_code == key_code) {
            // "default" is the negation of assigned: true when the profile stores no binding for
            // the button and it keeps the product's own function.
            report.Json()["button"] = {{"key_code", row.key_code},
                                       {"name", row.name},
                                       {"function", row.function},
                                       {"words", row.words},
                                       {"default", !row.assigned}};
            // For example, a row named "Back" with key code 3, function "Back", empty words and no
            // assignment prints "Back (3): Back (default)"; the bracketed words appear only when
            // there are some.
            report.Line(row.name + " (" + std::to_string(row.key_code) + "): " + row.function +
                        (row.words.empty() ? "" : "  [" + row.words + "]") +
                        (row.assigned ? "" : " (default)"));
        }
    }
}

std::optional<devices::DescriptionButton> FindButton(Session& session, const std::string& word,
                                                     Report& report) {
    // The typed word is looked up among the buttons of the device description; on failure the
    // lookup's error becomes the usage error, and the empty optional tells the caller to stop.
    const buttons::ButtonLookup lookup =
        buttons::FindButton(session.Controller().Description().buttons, word, session.Texts());
    if (!lookup.button) {
        report.Usage(lookup.error);
    }
    return lookup.button;
}

// Builds the tail of the missing-macro message, for example "there are 1 (Copy), 2 (Paste)"; with
// no stored macros it is "there are none".
std::string MacroIds(store::SettingsDatabase& db) {
    std::string ids;
    for (const store::MacroEntry& macro : db.ListMacros()) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(macro.macro_id) + " (" + macro.name + ")";
    }
    return ids.empty() ? "there are none" : "there are " + ids;
}

void SetButton(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    // args are the words after "set": the button word first, then at least one function word.
    if (args.size() < 2) {
        UsageOf("button", "button set takes a button and a function", report);
        return;
    }
    // The function words are parsed before any session opens, so a bad function is a usage error
    // even with no mouse connected.
    const buttons::FunctionWordsParse parsed = buttons::ParseFunctionWords(args.subspan(1));
    if (!parsed.choice) {
        UsageOf("button", parsed.error, report);
        return;
    }
    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    const auto button = FindButton(*session, args[0], report);
    if (!button) {
        return;
    }
    auto& controller = session->Controller();
    std::string macro_name;
    // For a macro function the parsed value is the macro id; an id the database lacks is refused
    // with the list of ids there are, and a found macro's name is handed to AssignFunction.
    if (parsed.choice->family == buttons::family::kMacro) {
        const auto macro = controller.Database().GetMacro(parsed.choice->value);
        if (!macro) {
            report.Usage("no macro has id " + std::to_string(parsed.choice->value) + "; " +
                         MacroIds(controller.Database()));
            return;
        }
        macro_name = macro->name;
    }
    const buttons::Assignment assignment = buttons::AssignFunction(
        controller.CurrentProfile(), button->key_value, *parsed.choice, session->Texts(), macro_name);
    // A refused assignment exits with usage status, carrying the title and message texts the
    // assignment gives; nothing is performed.
    if (assignment.outcome == buttons::AssignmentOutcome::kRefused) {
        Refuse(kExitUsage, assignment.refusal.title_text, assignment.refusal.message_text,
               "this button cannot be reassigned", "", *session, report);
        return;
    }
    if (assignment.outcome == buttons::AssignmentOutcome::kNothing) {
        report.Usage("that names no function a button can take");
        return;
    }
    // The binding is handed to Session::Perform; the button's row is read back even when the
    // outcome is not a success, and Conclude then reports that outcome.
    const ActionOutcome outcome =
        session->Perform(Operation{Operation::Kind::kButton, 0, 0, assignment.binding});
    PutButton(*session, button->key_value, report);
    Conclude(outcome, *session, report);
}

// The question before one button's reset is about that button alone; the
// window's question speaks of all of them.
void RefuseOneButtonReset(Session& session, int key_code, Report& report) {
    // Reached only for a single-button reset without --yes: nothing is performed, and the message
    // names the button and, when it has one, the assignment that would be removed.
    for (const ButtonRow& row : ReadButtons(session)) {
        if (row.key_code == key_code) {
            report.Usage("Restore the default function of " + row.name + " (" + std::to_string(key_code) +
                         ")?" +
                         (row.assigned ? " Its assignment (" + row.function + ") will be removed." : "") +
                         " Nothing was changed; add --yes to confirm.");
            return;
        }
    }
    // Fallback when the key code matches no row: the question names only the number.
    report.Usage("Restore the default function of key code " + std::to_string(key_code) +
                 "? Nothing was changed; add --yes to confirm.");
}

void ResetButtons(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    const bool all = invocation.Has("all");
    // Exactly one of --all and a single button word is accepted: --all with no word or one word
    // without --all passes; both, neither, or two or more words are usage errors.
    if (all == (args.size() == 1) || args.size() > 1) {
        UsageOf("button", "button reset takes one button, or --all", report);
        return;
    }
    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    // With --all no button is looked up, so button stays empty and is only dereferenced on the
    // single-button paths below.
    const std::optional<devices::DescriptionButton> button =
        all ? std::nullopt : FindButton(*session, args[0], report);
    if (!all && !button) {
        return;
    }
    if (!all && !invocation.yes) {
        RefuseOneButtonReset(*session, button->key_value, report);
        return;
    }
    // --all asks through Session::Confirm with the buttons page's question; a refusal is reported
    // with the same title and message and nothing changes.
    if (all && !session->Confirm(buttons::kResetQuestionTitle, buttons::kResetQuestionMessage)) {
        RefuseUnconfirmed(buttons::kResetQuestionTitle, buttons::kResetQuestionMessage, *session, report);
        return;
    }
    // A reset of all buttons prints the whole list, since every row may have changed; a single
    // reset prints only that button.
    if (all) {
        const ActionOutcome outcome = session->Perform(Operation{Operation::Kind::kButtonsReset, 0, 0, {}});
        PutButtons(ReadButtons(*session), report);
        Conclude(outcome, *session, report);
        return;
    }
    const int key_code = button->key_value;
    const ActionOutcome outcome = session->Perform(Operation{Operation::Kind::kButtonReset, key_code, 0, {}});
    PutButton(*session, key_code, report);
    Conclude(outcome, *session, report);
}

}  // namespace

void RunButton(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    // No arguments give an empty subcommand, which falls through to the usage message at the end.
    const std::string what = args.empty() ? std::string() : args[0];
    // --all is checked before the subcommand runs, so "button list --all" and "button set ...
    // --all" fail without opening a session.
    if (invocation.Has("all") && what != "reset") {
        UsageOf("button", "--all is only for button reset", report);
        return;
    }
    // "list" takes no further words; "button list x" falls to the usage message.
    if (what == "list" && args.size() == 1) {
        const auto session = StartWithDevice(invocation, report);
        if (session) {
            PutButtons(ReadButtons(*session), report);
        }
    } else if (what == "set") {
        SetButton(invocation, args.subspan(1), report);
    } else if (what == "reset") {
        ResetButtons(invocation, args.subspan(1), report);
    } else {
        UsageOf("button", "button takes list, set <button> <function> or reset <button>|--all", report);
    }
}

}  // namespace mousedeck::ctl
