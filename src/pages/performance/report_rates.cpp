/*
 * Maps report rates in hertz to the protocol codes for the performance page. The choice table is
 * built at compile time from protocol::kReportRates, with one colour added per entry. A capability
 * value selects either all entries or only the first few. Parsing, showing and the offered list
 * all go through that same selection, so they always agree.
 */
#include "pages/performance/report_rates.h"

#include <array>
#include <string>

#include "pages/performance/value_words.h"
#include "protocol/value_codecs.h"

namespace mousedeck::pages::performance {
namespace {

// Only this exact capability selects the full table; any other value, including 0, gets the basic
// prefix.
constexpr int kAllRatesCapability = 7;
constexpr std::size_t kBasicRates = 4;

// The colour of each rate's item, in the order of protocol::kReportRates.
constexpr std::array<int, protocol::kReportRates.size()> kColours = {
    0x0108F1, 0xED6B00, 0x4DF600, 0x20A3FF, 0xC9012B, 0xFFFF00, 0xFFFFFF,
};

// An immediately invoked constexpr lambda. kColours is sized by kReportRates, so listing more
// colours than rates fails to compile.
constexpr auto kRates = [] {
    std::array<ReportRateChoice, protocol::kReportRates.size()> choices{};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        choices[i] = {protocol::kReportRates[i].hz, protocol::kReportRates[i].code, kColours[i]};
    }
    return choices;
}();

std::string OfferedRates(int capability) {
    std::string list;
    for (const ReportRateChoice& choice : ReportRateChoices(capability)) {
        // Joins the hz values with '|' and puts no separator before the first.
        list += (list.empty() ? "" : "|") + std::to_string(choice.hz);
    }
    return list;
}

}  // namespace

std::span<const ReportRateChoice> ReportRateChoices(int capability) {
    const std::span<const ReportRateChoice> all(kRates);
    // The basic set is the first kBasicRates entries of the protocol's order.
    return capability == kAllRatesCapability ? all : all.first(kBasicRates);
}

Normalised<int> ParseReportRate(std::string_view word, int capability) {
    for (const ReportRateChoice& choice : ReportRateChoices(capability)) {
        // Unit spelling is left to SameWordWithUnit; the match returns the protocol code, not the
        // hz value.
        if (SameWordWithUnit(word, std::to_string(choice.hz), "Hz")) {
            return Normalised<int>::Accept(choice.code);
        }
    }
    return Normalised<int>::Refuse("report rate '" + std::string(word) +
                                   "' is not offered by this mouse; it offers " + OfferedRates(capability));
}

std::optional<int> ShownReportRate(int code, int capability) {
    for (const ReportRateChoice& choice : ReportRateChoices(capability)) {
        if (choice.code == code) {
            return choice.hz;
        }
    }
    // A code outside the selected subset gives nullopt, even when the full table holds it.
    return std::nullopt;
}

}  // namespace mousedeck::pages::performance
