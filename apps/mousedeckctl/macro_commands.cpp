/*
 * Implements the macro command. RunMacro checks each subcommand's word count and options, then
 * parses ids, names and events, all before a device session is started. It then hands the work to
 * one helper per subcommand. List, show, rename, export and import work on the settings database
 * through the macro page functions. Delete, new, edit and set go through session.Perform, so the
 * page operation also reaches the mouse, and Conclude reports the outcome. Every problem lands in
 * the shared Report as a usage error or a failure with an exit code.
 */
#include "pages/macros/macro_commands.h"
#include "commands.h"
#include "conclusion.h"
#include "file_problem.h"
#include "pages/macros/macro_event_words.h"
#include "pages/macros/macro_export.h"
#include "pages/macros/macro_file_reader.h"
#include "pages/macros/macro_import.h"
#include "pages/macros/macro_records.h"
#include "pages/macros/macro_setting_words.h"
#include "pages/performance/value_words.h"
#include "xml/xml_parser.h"

namespace mousedeck::ctl {
namespace {

namespace macros = pages::macros;
using macros::MacroFileFormat;
using macros::MacroFileStatus;

// Language texts of the macro page's play choices.
constexpr int kRepeatWhileHeldText = 365;
constexpr int kPressToStartAndStopText = 366;

// Any whole number from 0 up passes. A negative or non-numeric word gives a usage error and
// nullopt. Whether a macro with that id exists is checked later, against the database.
std::optional<int> ParseMacroId(const std::string& word, Report& report) {
    const std::optional<int> id = pages::performance::ParseWholeNumber(word);
    if (!id || *id < 0) {
        UsageOf("macro", "macro id '" + word + "' is not a number (see macro list)", report);
        return std::nullopt;
    }
    return id;
}

// --format a|b; `fallback` when the option is absent.
bool ParseFormat(const Invocation& invocation, std::optional<MacroFileFormat>& format, Report& report) {
    const std::optional<std::string> word = invocation.Option("format");
    // An absent option leaves `format` untouched and still counts as success. For export, RunMacro
    // later picks the default from whether --macro was given.
    if (!word) {
        return true;
    }
    // Only the single letters a, A, b and B are accepted. Any longer word is rejected.
    if (*word == "a" || *word == "A") {
        format = MacroFileFormat::kA;
    } else if (*word == "b" || *word == "B") {
        format = MacroFileFormat::kB;
    } else {
        UsageOf("macro", "--format takes a (one macro) or b (every macro), not '" + *word + "'", report);
        return false;
    }
    return true;
}

// A macro file that could not be used, naming it.
std::string FileWords(MacroFileStatus status, const std::string& file) {
    // The shown name is computed once up front, although some cases below do not use it.
    const std::string shown = ShownFileName(file);
    switch (status) {
        case MacroFileStatus::kOk:
            return "done";
        case MacroFileStatus::kUnreadable:
            return "cannot read " + shown;
        case MacroFileStatus::kMalformed:
            return shown + " is not a macro file (not well-formed XML, or no macro root)";
        case MacroFileStatus::kNoMacro:
            return shown + " holds no macro (no macroinfo element)";
        case MacroFileStatus::kNoSuchMacro:
            return "no such macro";
        case MacroFileStatus::kWriteFailed:
            return "cannot write " + shown;
        case MacroFileStatus::kNotRegularFile:
            // Unlike the other cases, this one names the file as given rather than through
            // ShownFileName.
            return file + ": " + std::string(kNotRegularFileWords);
        case MacroFileStatus::kDatabaseFailed:
            return "some macros of " + shown + " could not be stored in the settings database";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

// A missing macro is reported as a usage error, not as a system failure.
void NoSuchMacro(int id, Report& report) {
    report.Usage("no macro has id " + std::to_string(id) + " (see macro list)");
}

void List(Session& session, Report& report) {
    // The JSON array and the text lines are filled in the same loop, so both list the macros in
    // the order ListMacroSummaries returns them.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const macros::MacroSummary& entry :
         macros::ListMacroSummaries(session.Controller().Database(), session.Texts())) {
        list.push_back(
            {{"id", entry.macro.macro_id}, {"name", entry.shown_name}, {"records", entry.record_count}});
        report.Line(std::to_string(entry.macro.macro_id) + "  " + entry.shown_name + "  (" +
                    std::to_string(entry.record_count) + " records)");
    }
    // Only the text output gets this hint. The JSON still gets an empty "macros" array.
    if (list.empty()) {
        report.Line("No macros; make one with 'macro new <name>' or read a file with 'macro import <file>'.");
    }
    report.Json()["macros"] = list;
}

void Show(Session& session, int id, Report& report) {
    const std::optional<macros::MacroDetails> details =
        macros::ShowMacro(session.Controller().Database(), id, session.Texts());
    if (!details) {
        NoSuchMacro(id, report);
        return;
    }
    const store::MacroEntry& macro = details->macro;
    // The play description uses the language texts, falling back to the English words when no text
    // is loaded.
    const std::string play =
        macros::PlayWords(macro, session.Text(kRepeatWhileHeldText, "Repeat while held"),
                          session.Text(kPressToStartAndStopText, "Press to start, press again to stop"));
    auto& json = report.Json();
    json["id"] = macro.macro_id;
    json["name"] = details->shown_name;
    json["play_type"] = macro.play_type;
    json["play_times"] = macro.play_times;
    json["delay_type"] = macro.delay_type;
    json["delay_time"] = macro.delay_time;
    json["play"] = play;
    json["delay"] = macros::DelayWords(macro);
    report.Line(std::to_string(macro.macro_id) + "  " + details->shown_name);
    report.Line("play: " + play);
    // The delay text is read back from the JSON just written, so the line and the JSON field
    // cannot differ.
    report.Line("delay when recording: " + json["delay"].get<std::string>());
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    std::string words;
    // The "as words" line is printed only if every record maps to an event word. For example,
    // words "a", "", "b" would print nothing, while "a", "b" print "as words: a b".
    bool all_have_words = true;
    for (const store::MacroRecord& record : details->records) {
        const std::string event = macros::RecordWords(record);
        const std::string word = macros::EventWordOf(record);
        all_have_words = all_have_words && !word.empty();
        // Joins the words with single spaces, with no leading space before the first word.
        words += (words.empty() ? "" : " ") + word;
        records.push_back({{"index", record.record_index},
                           {"type", record.type},
                           {"value", record.value},
                           {"timestamp", record.delay_time},
                           {"delay", record.delay_time},  // the earlier name of the timestamp
                           {"desc", record.desc},
                           {"event", event},
                           {"word", word}});
        report.Line("  " + std::to_string(record.record_index) + "  " + event);
    }
    // With no records, this branch wins even though all_have_words is still true, so no empty "as
    // words:" line appears.
    if (details->records.empty()) {
        report.Line("  no events");
    } else if (all_have_words) {
        report.Line("as words: " + words);
    }
    json["records"] = records;
}

// Maps an edit status onto the report. kOk adds nothing. A database refusal is a system failure,
// while the other statuses are usage errors.
void Edit(macros::MacroEditStatus status, int id, Report& report) {
    switch (status) {
        case macros::MacroEditStatus::kOk:
            return;
        case macros::MacroEditStatus::kNoSuchMacro:
            NoSuchMacro(id, report);
            return;
        case macros::MacroEditStatus::kEmptyName:
            report.Usage("a macro name cannot be empty");
            return;
        case macros::MacroEditStatus::kDatabaseFailed:
            report.Fail(kExitSystem, "the settings database refused the change");
            return;
    }
}

// Through the page operation: the buttons that played the macro get their
// default function back, and the mouse the current profile's functions.
void Delete(Session& session, int id, Report& report) {
    // Existence is checked first, so an unknown id gives the usual usage error and no page
    // operation is performed.
    if (!session.Controller().Database().GetMacro(id)) {
        Edit(macros::MacroEditStatus::kNoSuchMacro, id, report);
        return;
    }
    ActionOutcome outcome =
        session.Perform([id](app::PageActions& actions) { return actions.DeleteMacro(id); });
    // The core keeps the freed buttons' default functions for the next run
    // that reaches the mouse.
    outcome.kept = outcome.NotTaken();
    Conclude(outcome, session, report);
}

// *id is dereferenced only on the format A path. RunMacro refuses format A without an id.
void Export(Session& session, const std::string& file, std::optional<MacroFileFormat> format,
            std::optional<int> id, Report& report) {
    MacroFileStatus status = MacroFileStatus::kOk;
    if (format == MacroFileFormat::kA) {
        status = macros::ExportMacroFileA(session.Controller().Database(), *id, session.Texts(), file);
    } else {
        status = macros::ExportMacroFileB(session.Controller().Database(), file);
    }
    // The file name goes into the JSON before the outcome is known, so failures also name it.
    report.Json()["file"] = file;
    if (status == MacroFileStatus::kNoSuchMacro) {
        NoSuchMacro(*id, report);
        return;
    }
    // A write failure gets its exit code and message from WriteProblem. Any other bad status
    // becomes a usage failure worded by FileWords.
    if (status == MacroFileStatus::kWriteFailed) {
        const FileProblem problem = WriteProblem(file);
        report.Fail(problem.exit_code, problem.message);
        return;
    }
    if (status != MacroFileStatus::kOk) {
        report.Fail(kExitUsage, FileWords(status, file));
        return;
    }
    report.Line("written to " + file);
}

void Import(Session& session, const std::string& file, std::optional<MacroFileFormat> format,
            Report& report) {
    // The read is capped at the XML parser's maximum text size. A read problem carries its own
    // exit code.
    const InputBytes input = ReadInput(file, xml::kMaxTextSize);
    if (input.problem) {
        report.Fail(input.problem->exit_code, input.problem->message);
        return;
    }
    // When no --format was given, the nullopt is passed on and ReadMacroBytes decides how to read
    // the bytes.
    const macros::MacroFileContents contents = macros::ReadMacroBytes(input.bytes, format);
    if (contents.status != MacroFileStatus::kOk) {
        report.Fail(kExitUsage, FileWords(contents.status, file));
        return;
    }
    // ImportMacros fills a list view as well. The command output does not use it.
    macros::MacroListView ignored;
    const macros::MacroImportResult result =
        macros::ImportMacros(session.Controller().Database(), contents.macros, session.Texts(), ignored);
    // Both lists go into the JSON. The ids that were imported are printed even when a later status
    // turns the run into a system failure.
    report.Json()["imported"] = result.imported;
    report.Json()["failed"] = result.failed;
    for (const int id : result.imported) {
        report.Line("imported as macro " + std::to_string(id));
    }
    if (result.status != MacroFileStatus::kOk) {
        report.Fail(kExitSystem, FileWords(result.status, file));
    }
}

// Records go through the page operation, so the buttons that play the
// macro send it again.
void SetRecords(Session& session, int id, std::vector<store::MacroRecord> records, Report& report) {
    // Both counts are taken before Perform, because the action moves `records` out. After that the
    // vector must not be read.
    const std::size_t count = records.size();
    const int events = macros::CountEvents(records);
    // `records` is captured by reference so the action can move it into SetMacroRecords without
    // copying it into the closure.
    const ActionOutcome outcome = session.Perform([id, &records](app::PageActions& actions) {
        return actions.SetMacroRecords(id, std::move(records));
    });
    report.Json()["records"] = count;
    // Adds "s" unless the number is exactly 1: 0 gives "0 records", 1 gives "1 record", 3 gives "3
    // records".
    const auto counted = [](std::size_t number, const std::string& what) {
        return std::to_string(number) + " " + what + (number == 1 ? "" : "s");
    };
    report.Line("macro " + std::to_string(id) + ": " + counted(count, "record") + ", " +
                counted(static_cast<std::size_t>(events), "key and button event"));
    Conclude(outcome, session, report);
}

void New(Session& session, const std::string& name, std::vector<store::MacroRecord> records, Report& report) {
    // AddMacro's returned id is treated as valid only when it is positive.
    const int id = session.Controller().Database().AddMacro(name);
    if (id <= 0) {
        // The failure message does not use the id, so passing the non-positive value is harmless
        // here.
        Edit(macros::MacroEditStatus::kDatabaseFailed, id, report);
        return;
    }
    report.Json()["id"] = id;
    report.Line("made macro " + std::to_string(id) + " " + name);
    SetRecords(session, id, std::move(records), report);
}

void Set(Session& session, int id, std::span<const std::string> words, Report& report) {
    // The stored entry is read first, so the setting words are parsed against the current settings
    // and device type.
    const std::optional<store::MacroEntry> current = session.Controller().Database().GetMacro(id);
    if (!current) {
        Edit(macros::MacroEditStatus::kNoSuchMacro, id, report);
        return;
    }
    const macros::MacroSettingsParse parse =
        macros::ParseMacroSettingWords(words, *current, session.Controller().CurrentDeviceType());
    if (!parse.settings) {
        UsageOf("macro", parse.error, report);
        return;
    }
    // A local copy is kept because the action captures it by reference, and PlayWords and
    // DelayWords read it again afterwards.
    const store::MacroEntry settings = *parse.settings;
    const ActionOutcome outcome = session.Perform(
        [&settings](app::PageActions& actions) { return actions.SetMacroSettings(settings); });
    // The reply describes the settings that were requested. They are not read back from the
    // database.
    const std::string play =
        macros::PlayWords(settings, session.Text(kRepeatWhileHeldText, "Repeat while held"),
                          session.Text(kPressToStartAndStopText, "Press to start, press again to stop"));
    report.Json()["play"] = play;
    report.Json()["delay"] = macros::DelayWords(settings);
    report.Line("macro " + std::to_string(id) + ": play " + play + ", delay when recording " +
                macros::DelayWords(settings));
    Conclude(outcome, session, report);
}

}  // namespace

void RunMacro(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    const std::string what = args.empty() ? std::string() : args[0];
    const std::size_t count = args.size();
    // Counts include the subcommand word itself. For example, "set 3 play 2" has count 4, and
    // "export f" must be exactly 2 because format and id only come as options.
    const bool known = (what == "list" && count == 1) || (what == "show" && count == 2) ||
                       (what == "rename" && count == 3) || (what == "delete" && count == 2) ||
                       (what == "export" && count == 2) || (what == "import" && count == 2) ||
                       (what == "new" && count >= 2) || (what == "edit" && count >= 3) ||
                       (what == "set" && count >= 4);
    if (!known) {
        UsageOf("macro",
                "macro takes list, show <id>, new <name> [<event>...], edit <id> <event>..., "
                "set <id> play|delay <value>, rename <id> <name>, delete <id>, "
                "export <file> [--format a|b] [--macro <id>] or import <file|-> [--format a|b]",
                report);
        return;
    }
    const bool files = what == "export" || what == "import";
    // --format and --macro are refused for every subcommand that does not read or write a file.
    if (!files && (invocation.Has("format") || invocation.Has("macro"))) {
        UsageOf("macro", "--format and --macro go with export and import", report);
        return;
    }
    std::optional<MacroFileFormat> format;
    if (files && !ParseFormat(invocation, format, report)) {
        return;
    }
    std::optional<int> id;
    // Each of these subcommands takes the macro id as its second word.
    if (what == "show" || what == "rename" || what == "delete" || what == "edit" || what == "set") {
        if (!(id = ParseMacroId(args[1], report))) {
            return;
        }
    }
    // Empty names are refused here, before any session starts.
    if ((what == "rename" && args[2].empty()) || (what == "new" && args[1].empty())) {
        UsageOf("macro", "a macro name cannot be empty", report);
        return;
    }
    // The events are checked before anything is stored.
    macros::MacroEventsParse events;
    // Events start at the third word. "new" may have none, which gives an empty record list, while
    // "edit" needs at least one by the count rule above.
    if (what == "new" || what == "edit") {
        events = macros::ParseMacroEvents(args.subspan(2), macros::TimestampNow());
        if (!events.records) {
            UsageOf("macro", events.error, report);
            return;
        }
    }
    // Import reads every macro in the file, so a --macro option has nothing to choose.
    if (what == "import" && invocation.Has("macro")) {
        UsageOf("macro", "import takes no --macro", report);
        return;
    }
    if (what == "export") {
        if (const std::optional<std::string> word = invocation.Option("macro")) {
            if (!(id = ParseMacroId(*word, report))) {
                return;
            }
        }
        // One macro is format A, every macro format B, unless told otherwise.
        format = format.value_or(id ? MacroFileFormat::kA : MacroFileFormat::kB);
        if (format == MacroFileFormat::kA && !id) {
            UsageOf("macro", "format a holds one macro: name it with --macro <id>", report);
            return;
        }
        if (format == MacroFileFormat::kB && id) {
            UsageOf("macro", "format b holds every macro; --macro goes with format a", report);
            return;
        }
    }
    // The device session is started only after every argument check has passed, so a usage error
    // never touches the mouse or the database.
    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    auto& db = session->Controller().Database();
    if (what == "list") {
        List(*session, report);
    } else if (what == "show") {
        Show(*session, *id, report);
    } else if (what == "rename") {
        Edit(macros::RenameMacroAndBindings(db, *id, args[2], session->Controller().CurrentProfile()), *id,
             report);
    } else if (what == "delete") {
        Delete(*session, *id, report);
    } else if (what == "new") {
        New(*session, args[1], std::move(*events.records), report);
    } else if (what == "edit") {
        // SetRecords does not check that the macro exists, so edit checks it here.
        if (!db.GetMacro(*id)) {
            Edit(macros::MacroEditStatus::kNoSuchMacro, *id, report);
        } else {
            SetRecords(*session, *id, std::move(*events.records), report);
        }
    } else if (what == "set") {
        Set(*session, *id, args.subspan(2), report);
    } else if (what == "export") {
        Export(*session, args[1], format, id, report);
    } else {
        Import(*session, args[1], format, report);
    }
}

}  // namespace mousedeck::ctl
