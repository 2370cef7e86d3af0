/*
 * Turns the program's arguments into an Invocation in a single left-to-right pass. Plain words are
 * kept in order, options shared by all commands set flags, and options of single commands fill the
 * options map. The first unknown or malformed option ends the pass with an error and no
 * invocation. Whether a word with one dash is an option depends on the words gathered before it,
 * which is how event words after "macro new" and "macro edit" stay words.
 */
#include "command_line.h"

#include <array>
#include <string_view>

#include "pages/performance/value_words.h"

namespace mousedeck::ctl {
namespace {

// Options of single commands that take a value (--slot 3 or --slot=3).
constexpr std::array<std::string_view, 5> kValueOptions = {"slot", "seconds", "format", "macro", "file"};
// Options of single commands that stand alone.
constexpr std::array<std::string_view, 1> kFlagOptions = {"all"};

bool IsOption(std::string_view word) {
    // A lone "-" and any word not starting with a dash are words; a dash followed by a digit is
    // one too, so "-5" stays an argument.
    if (word.size() < 2 || word.front() != '-') {
        return false;
    }
    return !(word[1] >= '0' && word[1] <= '9');
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view known : names) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

// After "macro new" and "macro edit" the words are events, and "-a" (release
// a), "-h" and "-y" among them are events too; options there take two dashes.
bool TakesEventWords(const std::vector<std::string>& words) {
    // Looks only at the words gathered so far, so the rule takes effect for arguments after both
    // "macro" and "new" or "edit" have been seen.
    return words.size() >= 2 && words[0] == "macro" && (words[1] == "new" || words[1] == "edit");
}

ParsedCommandLine Error(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

std::optional<std::string> Invocation::Option(const std::string& option) const {
    const auto it = options.find(option);
    if (it == options.end()) {
        return std::nullopt;
    }
    return it->second;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> arguments) {
    Invocation invocation;
    bool options_ended = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& word = arguments[k];
        // After "macro new" or "macro edit" only words starting with two dashes are still parsed,
        // so "macro new Paste -a --json" keeps "-a" as an event and sets json.
        const bool event_word = TakesEventWords(invocation.words) && !word.starts_with("--");
        if (options_ended || event_word || !IsOption(word)) {
            invocation.words.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (word == "-h" || word == "--help") {
            invocation.help = true;
            continue;
        }
        if (word == "-y" || word == "--yes") {
            invocation.yes = true;
            continue;
        }
        if (word == "--version") {
            invocation.version = true;
            continue;
        }
        if (word == "--json") {
            invocation.json = true;
            continue;
        }
        // Any other single-dash word, such as "-v" or "-x", is unknown, since only -h and -y have
        // short forms.
        if (!word.starts_with("--")) {
            return Error("unknown option '" + word + "'; see mousedeckctl --help");
        }
        // "--slot=3" gives name "slot" and inline value "3"; "--slot" has no '=', so the whole
        // body is the name and there is no inline value; "--slot=" gives an empty inline value.
        const std::string_view body = std::string_view(word).substr(2);
        const std::size_t equals = body.find('=');
        const std::string name(body.substr(0, equals));
        const std::optional<std::string> inline_value =
            equals == std::string_view::npos ? std::nullopt
                                             : std::optional<std::string>(body.substr(equals + 1));

        if (name == "simulate") {
            // The product is checked against the product data when the
            // session opens; only what can name none is refused here.
            const std::string product = inline_value.value_or("");
            const std::optional<int> number = pages::performance::ParseWholeNumber(product);
            // "--simulate" alone is accepted with an empty product (the first product);
            // "--simulate=" and "--simulate=0" are refused; "--simulate=W1" is not a number and
            // passes, to be checked when the session opens.
            if ((inline_value && product.empty()) || (number && *number <= 0)) {
                return Error(
                    "--simulate takes a device type or a product's name, as --simulate=101 or --simulate=W1");
            }
            invocation.simulate = product;
        } else if (Contains(kValueOptions, name)) {
            if (inline_value) {
                invocation.options[name] = *inline_value;
            } else if (k + 1 < arguments.size()) {
                // The next argument is taken as the value whatever it looks like, so "--slot
                // --json" stores "--json" as the slot.
                invocation.options[name] = arguments[++k];
            } else {
                return Error("--" + name + " needs a value");
            }
        } else if (Contains(kFlagOptions, name)) {
            if (inline_value) {
                return Error("--" + name + " takes no value");
            }
            // A flag is stored with an empty value; Invocation::Has tests only that the name is
            // present.
            invocation.options[name] = "";
        } else {
            return Error("unknown option '" + word + "'; see mousedeckctl --help");
        }
    }
    return {std::move(invocation), {}};
}

}  // namespace mousedeck::ctl
