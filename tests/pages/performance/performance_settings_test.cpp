/*
 * Checks the word parsers and display helpers of the performance page: report rates offered per
 * capability, lift-off height, sensor option bits, sleep time, debounce and on/off switches. Each
 * parser returns a Normalised result whose optional value is set on success and whose error text
 * explains a refusal. The Shown functions map a stored value back to what the page displays, or to
 * nothing when no choice matches.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/performance/lift_sensor.h"
#include "pages/performance/power_settings.h"
#include "pages/performance/report_rates.h"

namespace mousedeck::pages::performance {
namespace {

// Reduces the choice list to its Hz values so whole lists compare in one EXPECT.
std::vector<int> RatesOf(int capability) {
    std::vector<int> hz;
    for (const ReportRateChoice& choice : ReportRateChoices(capability)) {
        hz.push_back(choice.hz);
    }
    return hz;
}

TEST(ReportRates, SevenRatesOnlyForCapabilitySeven) {
    const std::vector<int> four = {125, 250, 500, 1000};
    EXPECT_EQ(RatesOf(7), (std::vector<int>{125, 250, 500, 1000, 2000, 4000, 8000}));
    // Every other capability, including 0, 8 and negative values, gets the four-rate list.
    for (const int capability : {4, 5, 6, 0, 8, -1}) {
        EXPECT_EQ(RatesOf(capability), four) << capability;
    }
    // A choice holds its Hz, its code and a third value; the fifth choice for capability 7 is 2000
    // Hz with code 0x10.
    EXPECT_EQ(ReportRateChoices(7)[4], (ReportRateChoice{2000, 0x10, 0xC9012B}));
}

TEST(ReportRates, WordsGiveTheCodeOfAnOfferedRate) {
    const struct {
        std::string word;
        int capability;
        std::optional<int> code;
    } cases[] = {
        {"125", 4, 0x08},
        {"250", 4, 0x04},
        {"500Hz", 4, 0x02},
        {"1000hz", 4, 0x01},
        {"2000", 7, 0x10},
        {"4000", 7, 0x20},
        {"8000HZ", 7, 0x40},
        // A 4000 Hz mouse (capability 6) is offered four rates.
        {"4000", 6, std::nullopt},
        {"2000", 5, std::nullopt},
        {"8000", 4, std::nullopt},
        {"300", 7, std::nullopt},
        {"1", 4, std::nullopt},
        {"", 4, std::nullopt},
        {"1000 Hz", 4, std::nullopt},
    };
    // A trailing Hz is accepted in any case but not after a space. A rate counts only if this
    // capability offers it, so 4000 is refused for capability 6 and 8000 for capability 4.
    for (const auto& c : cases) {
        const Normalised<int> result = ParseReportRate(c.word, c.capability);
        EXPECT_EQ(result.value, c.code) << "'" << c.word << "' with capability " << c.capability;
    }
    // The refusal lists the offered rates joined by a bar.
    EXPECT_EQ(ParseReportRate("8000", 4).error,
              "report rate '8000' is not offered by this mouse; it offers 125|250|500|1000");
}

TEST(ReportRates, ShownRateIsNoneForACodeNotOffered) {
    // Only a code the capability offers maps back: 0x10 is 2000 Hz for capability 7 but nothing
    // for capability 4, and 0 and 3 match no choice.
    EXPECT_EQ(ShownReportRate(0x01, 4), 1000);
    EXPECT_EQ(ShownReportRate(0x10, 7), 2000);
    EXPECT_EQ(ShownReportRate(0x10, 4), std::nullopt);
    EXPECT_EQ(ShownReportRate(0, 7), std::nullopt);
    EXPECT_EQ(ShownReportRate(3, 7), std::nullopt);
}

TEST(LiftOff, OneOrTwoMillimetres) {
    const struct {
        std::string word;
        std::optional<int> height;
    } cases[] = {
        {"1", 1},
        {"2", 2},
        {"2.0", 2},
        {"1mm", 1},
        {"2.0MM", 2},
        {"0", std::nullopt},
        {"3", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"two", std::nullopt},
    };
    // Only 1 and 2 pass, with an optional .0 and an mm suffix in any case; 0, 3 and 1.5 are
    // refused.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLiftOff(c.word).value, c.height) << "'" << c.word << "'";
    }
    // The radio buttons show 2.0 mm only for the text "2".
    EXPECT_EQ(ShownLiftOff("2"), 2);
    // ShownLiftOff compares the text exactly, so 2.0 and a leading space both show 1, unlike
    // ParseLiftOff, which accepts 2.0.
    EXPECT_EQ(ShownLiftOff("2.0"), 1);
    EXPECT_EQ(ShownLiftOff(" 2"), 1);
    EXPECT_EQ(ShownLiftOff("1"), 1);
    EXPECT_EQ(ShownLiftOff(""), 1);
}

TEST(SensorOptions, PageOrderIsBitsFourEightSixteen) {
    const struct {
        SensorOptions options;
        int flags;
    } cases[] = {
        {{false, false, false}, 0}, {{true, false, false}, 4}, {{false, true, false}, 8},
        {{false, false, true}, 16}, {{true, true, true}, 28},  {{true, false, true}, 20},
    };
    // Each case is checked both ways, so SensorFlagOf and SensorOptionsOf must be inverses on bits
    // 4, 8 and 16.
    for (const auto& c : cases) {
        EXPECT_EQ(SensorFlagOf(c.options), c.flags);
        EXPECT_EQ(SensorOptionsOf(c.flags), c.options) << c.flags;
    }
    // The seed value 53 (bits 32, 16, 4, 1) shows the first and third boxes.
    EXPECT_EQ(SensorOptionsOf(53), (SensorOptions{true, false, true}));

    using Words = std::vector<std::string>;
    // Three words in page order give the bits: off off on is 16, and ON on off is 4 + 8 = 12. Two
    // or four words, or a word other than on or off, fail.
    EXPECT_EQ(ParseSensorOptions(Words{"off", "off", "on"}).value, 16);
    EXPECT_EQ(ParseSensorOptions(Words{"ON", "on", "off"}).value, 12);
    EXPECT_FALSE(ParseSensorOptions(Words{"on", "off"}));
    EXPECT_FALSE(ParseSensorOptions(Words{"on", "off", "on", "on"}));
    const Normalised<int> wrong = ParseSensorOptions(Words{"on", "maybe", "off"});
    EXPECT_FALSE(wrong);
    EXPECT_NE(wrong.error.find("'maybe'"), std::string::npos) << wrong.error;
}

// One option by its word: the other two keep their stored state.
TEST(SensorOptions, OneOptionSwitchedKeepsTheOthers) {
    const struct {
        int flags;
        std::size_t option;
        const char* word;
        int expected;
    } cases[] = {
        {0, 0, "on", 4},  {4 + 16, 0, "off", 16},        {4, 1, "ON", 4 + 8},  {8, 1, "off", 0},
        {0, 2, "on", 16}, {4 + 8 + 16, 2, "off", 4 + 8}, {4 + 8, 2, "on", 28}, {4, 0, "on", 4},
    };
    for (const auto& c : cases) {
        // Option 0, 1 or 2 sets or clears bit 4, 8 or 16 in the stored flags and keeps the rest.
        // For example, 4 + 8 with option 2 on gives 28, and setting bit 4 again on 4 leaves 4.
        const Normalised<int> flags = ParseSensorOption(c.flags, c.option, c.word);
        ASSERT_TRUE(flags) << c.flags << " " << c.option << " " << c.word;
        EXPECT_EQ(*flags.value, c.expected) << c.flags << " " << c.option << " " << c.word;
    }
    const Normalised<int> wrong = ParseSensorOption(0, 1, "maybe");
    EXPECT_FALSE(wrong);
    // The error names option 1 by its word.
    EXPECT_NE(wrong.error.find("angle-snapping takes on or off, not 'maybe'"), std::string::npos)
        << wrong.error;
}

TEST(SleepTime, MinutesOfferedAndTheirUnits) {
    const struct {
        std::string word;
        std::optional<int> units;
    } cases[] = {
        {"1", 6},
        {"2", 12},
        {"5", 30},
        {"6", 36},
        {"10", 60},
        {"20min", 120},
        {"30MIN", 180},
        {"3", std::nullopt},
        {"0", std::nullopt},
        {"60", std::nullopt},
        {"", std::nullopt},
        {"10 min", std::nullopt},
    };
    for (const auto& c : cases) {
        // Only the seven offered minutes pass, with a min suffix in any case but not after a
        // space. Units are six per minute, so 20 gives 120.
        EXPECT_EQ(ParseSleepMinutes(c.word).value, c.units) << "'" << c.word << "'";
    }
    EXPECT_EQ(ParseSleepMinutes("3").error,
              "sleep time '3' is not offered; it takes 1|2|5|6|10|20|30 (minutes)");
    for (const SleepChoice& choice : SleepChoices()) {
        EXPECT_EQ(ShownSleepMinutes(choice.units), choice.minutes);
        EXPECT_EQ(choice.units, choice.minutes * 6);
    }
    EXPECT_EQ(SleepChoices().size(), 7u);
    // Units that no choice holds, such as 7 or 0, show nothing.
    EXPECT_EQ(ShownSleepMinutes(7), std::nullopt);
    EXPECT_EQ(ShownSleepMinutes(0), std::nullopt);
}

TEST(Debounce, AnyNumberIsBoundedToTwentyMilliseconds) {
    const struct {
        std::string word;
        std::optional<int> ms;
    } cases[] = {
        {"0", 0},
        {"8", 8},
        {"20", 20},
        {"35", 20},
        {"-4", 0},
        {"99999999999", 20},
        {"", std::nullopt},
        {"fast", std::nullopt},
        {"8ms", std::nullopt},
    };
    for (const auto& c : cases) {
        // Any integer is clamped to 0-20, even one beyond int range (99999999999 gives 20) or a
        // negative one (-4 gives 0). Unlike sleep time and report rate, a unit suffix is refused.
        EXPECT_EQ(ParseDebounce(c.word).value, c.ms) << "'" << c.word << "'";
    }
    EXPECT_NE(ParseDebounce("fast").error.find("0-20"), std::string::npos);
}

TEST(PowerSwitches, OnOffWordsAndWhatIsShownChecked) {
    // Words match in any case; the second argument only names the switch in the error text.
    EXPECT_EQ(ParseOnOff("on", "wake-on-move").value, true);
    EXPECT_EQ(ParseOnOff("Off", "wake-on-move").value, false);
    EXPECT_EQ(ParseOnOff("sometimes", "wake-on-move").error, "wake-on-move takes on or off, not 'sometimes'");
    // Only the stored value 1 shows as checked; 2 does not.
    EXPECT_TRUE(ShownChecked(1));
    EXPECT_FALSE(ShownChecked(0));
    EXPECT_FALSE(ShownChecked(2));
}

}  // namespace
}  // namespace mousedeck::pages::performance
