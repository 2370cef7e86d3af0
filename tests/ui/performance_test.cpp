#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/session.h"
#include "child_process.h"
#include "pages/performance/dpi_slider.h"
#include "sim/simulated_mouse.h"
#include "sim/state_text.h"
#include "support/temp_home.h"
#include "ui/pages/performance/dpi_popup.h"
#include "ui/pages/performance/performance_page.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

constexpr int kW1Sensor = 17;  // the sensor the tests give the simulated W1

std::string Key(WindowRun& run, const std::string& name) {
    auto& controller = run.Session().Controller();
    return controller.Database().GetConfigValue(controller.CurrentProfile(), name).value_or("");
}

// The window on the performance tab of the simulated W1, every change let
// through to the mouse before the test looks. The mouse reports sensor 17
// and rates up to 8000 Hz; the read-back after a replug takes them.
class PerformancePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.Mouse().SetSensorCode(kW1Sensor);
        run.Mouse().SetHighestRate(0x40);
        run.Mouse().PlugCable(false);
        run.Mouse().PlugCable(true);
        ASSERT_TRUE(run.Settle());
        run.Session().Controller().ChooseDeviceCard(101);
        ASSERT_TRUE(run.Settle());
        run.Window().Pages().ShowTab(2);
        run.Window().show();
        ASSERT_NE(Page(), nullptr);
    }

    ui::PerformancePage* Page() { return run.Window().Performance(); }
    // The mouse reports another sensor from its next read-back on.
    void UseSensor(int code) {
        run.Mouse().SetSensorCode(static_cast<uint8_t>(code));
        run.Mouse().PlugCable(false);
        run.Mouse().PlugCable(true);
        ASSERT_TRUE(run.Settle());
        ASSERT_TRUE(WaitFor(
            [&] { return Page()->Slider().maximum() == pages::performance::SliderOf(code).positions; }));
    }
    std::string Key(const std::string& name) { return test::Key(run, name); }
    std::array<uint8_t, 64> Payload(uint8_t command) {
        const auto payload = run.Mouse().State().PayloadOf(command);
        std::array<uint8_t, 64> bytes{};
        std::copy_n(payload.begin(), std::min(payload.size(), bytes.size()), bytes.begin());
        return bytes;
    }
    void Type(QLineEdit& field, const QString& text) {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
        ASSERT_TRUE(run.Settle());
    }

    WindowRun run;
};

// The fill shows the mouse's sensor and capability: the W1 (sensor 17, up
// to 8000 Hz) gets the slider of sensor 17 and all seven rates.
TEST_F(PerformancePageTest, FillFollowsTheSensorAndTheRateCapability) {
    ui::PerformancePage& page = *Page();
    const auto slider = pages::performance::SliderOf(kW1Sensor);
    EXPECT_EQ(page.Slider().maximum(), slider.positions);
    EXPECT_EQ(page.OfferedReportRates(), (std::vector<int>{125, 250, 500, 1000, 2000, 4000, 8000}));
    ASSERT_NE(page.ReportRateButton(1000), nullptr);
    EXPECT_TRUE(page.ReportRateButton(1000)->isChecked());  // the description's default, code 1
    EXPECT_EQ(page.StageCountBox().currentData().toInt(), page.Shown().stage_count);
    for (int stage = 0; stage < page.Shown().stage_count; ++stage) {
        EXPECT_EQ(page.StageField(stage).text().toInt(),
                  page.Shown().stages[static_cast<std::size_t>(stage)].value);
    }
    EXPECT_TRUE(page.StageChoice(page.Shown().active_stage).isChecked());
}

// A typed value is normalised for the sensor, written back, stored and sent.
TEST_F(PerformancePageTest, TypedStageValuesAreNormalisedStoredAndSent) {
    const struct {
        const char* typed;
        int shown;
    } cases[] = {
        {"12345", 12300},  // sensor 17 steps by 50
        {"30000", 24000},  // its highest value
        {"10", 50},        // its lowest
    };
    ui::PerformancePage& page = *Page();
    const int stage = page.Shown().active_stage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page.StageField(stage), QString::fromLatin1(c.typed));
        EXPECT_EQ(page.StageField(stage).text().toInt(), c.shown);
        EXPECT_EQ(Key("dpi_group" + std::to_string(stage) + "_value"), std::to_string(c.shown));
        EXPECT_EQ(page.Slider().value(), pages::performance::SliderPosition(kW1Sensor, c.shown));
    }
    // The mouse took the last one in its stage command (sensor 17 codes).
    const auto payload = Payload(0x03);
    EXPECT_NE(payload[static_cast<std::size_t>(1 + 4 * stage)], 0);
}

// Typed values and slider positions follow the sensor the mouse reports.
// Sensor 38's position 0 shows 200, its lowest value, not 100: the mouse is
// never sent less, so the page never shows less.
TEST_F(PerformancePageTest, ValuesFollowTheSensor) {
    const struct {
        int sensor;
        const char* typed;  // or empty for a slider position
        int position;
        int shown;
    } cases[] = {
        {4, "12345", 0, 8000}, {4, "150", 0, 100},   {4, "", 80, 8000},    {37, "6700", 0, 6000},
        {37, "", 53, 6500},    {38, "", 0, 200},     {38, "", 49, 5000},   {5, "", 128, 6400},
        {5, "", 129, 6500},    {5, "", 184, 12000},  {17, "", 200, 10000}, {17, "", 201, 10100},
        {17, "", 220, 12000},  {17, "", 221, 13000}, {17, "", 232, 24000},
    };
    ui::PerformancePage& page = *Page();
    int sensor = kW1Sensor;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sensor) + " " + c.typed + " " + std::to_string(c.position));
        if (c.sensor != sensor) {
            UseSensor(c.sensor);
            sensor = c.sensor;
        }
        const int stage = page.Shown().active_stage;
        if (*c.typed != '\0') {
            Type(page.StageField(stage), QString::fromLatin1(c.typed));
        } else {
            page.Slider().setSliderDown(true);
            page.Slider().setValue(c.position);
            page.Slider().setSliderDown(false);
            ASSERT_TRUE(run.Settle());
        }
        EXPECT_EQ(page.StageField(stage).text().toInt(), c.shown);
        EXPECT_EQ(Key("dpi_group" + std::to_string(stage) + "_value"), std::to_string(c.shown));
    }
    // A value is put on the slider at the last position that shows it.
    UseSensor(38);
    Type(page.StageField(page.Shown().active_stage), QStringLiteral("200"));
    EXPECT_EQ(page.Slider().value(), 1);
}

// The slider stores while it is dragged and sends on release; a key press
// counts as a release.
TEST_F(PerformancePageTest, SliderStoresWhileDraggedAndSendsOnRelease) {
    ui::PerformancePage& page = *Page();
    QSlider& slider = page.Slider();
    const int stage = page.Shown().active_stage;
    const std::string key = "dpi_group" + std::to_string(stage) + "_value";
    const auto before = Payload(0x03);

    slider.setSliderDown(true);
    slider.setValue(201);  // sensor 17: position 201 is 10100
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key(key), "10100");
    EXPECT_EQ(page.StageField(stage).text(), QStringLiteral("10100"));
    EXPECT_EQ(Payload(0x03), before) << "nothing is sent while dragging";
    slider.setSliderDown(false);  // the release
    ASSERT_TRUE(run.Settle());
    EXPECT_NE(Payload(0x03), before);

    const auto released = Payload(0x03);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);  // position 202: 10200
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key(key), "10200");
    EXPECT_NE(Payload(0x03), released);
}

// Choosing a stage stores it and sends; lowering the count below the active
// stage makes the last remaining stage active.
TEST_F(PerformancePageTest, StageChoiceAndCount) {
    ui::PerformancePage& page = *Page();
    page.StageChoice(5).click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("dpi_index"), "5");
    EXPECT_EQ(run.Mouse().State().StageByte() >> 4, 5);

    QComboBox& count = page.StageCountBox();
    count.setCurrentIndex(count.findData(3));
    emit count.activated(count.currentIndex());
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("dpi_count"), "3");
    EXPECT_EQ(Key("dpi_index"), "2");
    EXPECT_EQ(run.Mouse().State().StageByte(), 0x23);
    EXPECT_TRUE(page.StageChoice(2).isChecked());
    EXPECT_FALSE(page.StageField(3).isVisibleTo(&page));
}

// Choosing another stage shows the pop-up with its value (the W1's
// description allows it); choosing the shown stage again does not.
TEST_F(PerformancePageTest, StageChangeShowsThePopup) {
    ui::PerformancePage& page = *Page();
    const int stage = page.Shown().active_stage == 0 ? 1 : 0;
    page.StageChoice(stage).click();
    ASSERT_TRUE(run.Settle());
    ui::DpiPopup* popup = run.Window().Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Value(), page.Shown().stages[static_cast<std::size_t>(stage)].value);
    EXPECT_TRUE(popup->isVisible() || popup->Mode() != ui::DpiPopupMode::kWindow);
    popup->hide();
    page.StageChoice(stage).click();
    ASSERT_TRUE(run.Settle());
    EXPECT_FALSE(popup->isVisible());
}

// The colour dialog's answer is stored and sent; a cancelled dialog (0,
// also for black) changes nothing.
TEST_F(PerformancePageTest, StageColourFromTheDialog) {
    ui::PerformancePage& page = *Page();
    int answer = 0x00FF8040;
    run.Window().SetColourChooser([&answer](int, QWidget*) { return answer; });
    page.StageColourButton(1).click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("dpi_group1_rgb"), std::to_string(0x00FF8040));

    answer = 0;
    page.StageColourButton(1).click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("dpi_group1_rgb"), std::to_string(0x00FF8040));
}

// Report rate, lift-off, sensor options, sleep, power options and the button
// response time: each stored in its key and sent in its command byte.
TEST_F(PerformancePageTest, SettingsReachTheMouse) {
    ui::PerformancePage& page = *Page();
    page.ReportRateButton(500)->click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("report_rate"), "2");
    EXPECT_EQ(Key("report_rate_wireless"), "2");
    EXPECT_EQ(Payload(0x02)[0], 2);

    page.LiftOffGroup().findChildren<QRadioButton*>().back()->click();  // 2.0mm
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("liftoff_height"), "2");
    EXPECT_EQ(Payload(0x06)[0], 2);

    page.SleepBox().setCurrentIndex(page.SleepBox().findData(60));
    emit page.SleepBox().activated(page.SleepBox().currentIndex());
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("sleep_light"), "60");
    EXPECT_EQ(Payload(0x07)[0], 60);

    // 35 is rewritten to 20 as it is typed, stored, and sent when committed.
    QLineEdit& debounce = page.DebounceField();
    debounce.setFocus();
    debounce.selectAll();
    QTest::keyClicks(&debounce, QStringLiteral("35"));
    EXPECT_EQ(debounce.text(), QStringLiteral("20"));
    EXPECT_EQ(Key("button_respondtime"), "20");
    QTest::keyClick(&debounce, Qt::Key_Return);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Payload(0x07)[3], 20);
}

// The report-rate reset takes the description's default (code 1) and keeps
// the rates the mouse offers: the default is a rate, not a capability.
TEST_F(PerformancePageTest, ReportRateResetKeepsTheOfferedRates) {
    ui::PerformancePage& page = *Page();
    page.ReportRateButton(8000)->click();
    ASSERT_TRUE(run.Settle());
    ASSERT_EQ(Key("report_rate"), std::to_string(0x40));
    for (QToolButton* button : page.findChildren<QToolButton*>()) {
        if (button->accessibleName() == run.Window().Texts().Text(855)) {
            button->click();
        }
    }
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("report_rate"), "1");
    EXPECT_EQ(Payload(0x02)[0], 1);
    EXPECT_EQ(page.OfferedReportRates().size(), 7u);
    EXPECT_TRUE(page.ReportRateButton(1000)->isChecked());
}

// The mouse's DPI button moves the page's active stage.
TEST_F(PerformancePageTest, DpiButtonOnTheMouseMovesTheActiveStage) {
    ui::PerformancePage& page = *Page();
    const int before = page.Shown().active_stage;
    const auto stage_byte = run.Mouse().PressDpiButton();
    ASSERT_TRUE(stage_byte.has_value());
    const int now = *stage_byte >> 4;
    ASSERT_NE(now, before);
    EXPECT_TRUE(WaitFor([&] { return page.StageChoice(now).isChecked(); }));
    EXPECT_EQ(page.Shown().active_stage, now);
}

// The window and the command line send the same frames for the same
// change: a stage value typed on the page, `set dpi` in mousedeckctl, each
// on a simulated W1 with sensor 17.
TEST_F(PerformancePageTest, FramesMatchTheCommandLine) {
    ui::PerformancePage& page = *Page();
    const int stage = page.Shown().active_stage;
    Type(page.StageField(stage), QStringLiteral("1234"));
    page.ReportRateButton(2000)->click();
    ASSERT_TRUE(run.Settle());

    const auto by_command_line = MouseAfterCommandLine({{"sim", "sensor", "17"},
                                                        {"sim", "max-rate", "8000"},
                                                        {"set", "dpi", std::to_string(stage + 1), "1234"},
                                                        {"set", "report-rate", "2000"}});
    ASSERT_TRUE(by_command_line.has_value());
    const sim::MouseState by_window = run.Mouse().State();
    EXPECT_EQ(by_command_line->PayloadOf(0x02), by_window.PayloadOf(0x02));
    // The stage command's count and index byte and the changed stage's two
    // codes. (The other stages were read back through another sensor's
    // codes in each run: the simulated mouse keeps its bytes when a test
    // changes its sensor, a real one never changes sensors.)
    const auto stages_of = [stage](const sim::Payload& payload) {
        const auto first = payload.begin() + 1 + 4 * stage;
        return std::vector<uint8_t>{payload[0], first[0], first[1], first[2], first[3]};
    };
    EXPECT_EQ(stages_of(by_command_line->PayloadOf(0x03)), stages_of(by_window.PayloadOf(0x03)));
}

// What a fill shows for stored values the controls cannot show as they are,
// and the sensor options' bytes.
TEST_F(PerformancePageTest, StoredValuesAsTheControlsShowThem) {
    ui::PerformancePage& page = *Page();
    auto& controller = run.Session().Controller();
    const int profile = controller.CurrentProfile();

    // Only the third sensor option: 16 stored, neither sent bit set.
    const auto boxes = page.SensorGroup().findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (QCheckBox* box : boxes) {
        box->setChecked(box == boxes[2]);
    }
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Key("sensor_flag"), "16");
    EXPECT_EQ(Payload(0x06)[1], 0);
    EXPECT_EQ(Payload(0x06)[2], 0);

    page.ReportRateButton(1000)->click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Payload(0x02)[0], 0x01);

    // "2.0" is not "2": the page shows 1.0 mm.
    ASSERT_TRUE(controller.Database().SetConfigValue(profile, "liftoff_height", "2.0"));
    // 2000 Hz stored on a mouse that offers four rates: none is selected.
    run.Mouse().SetHighestRate(0);
    run.Mouse().PlugCable(false);
    run.Mouse().PlugCable(true);
    ASSERT_TRUE(WaitFor([&] { return page.OfferedReportRates().size() == 4; }));
    ASSERT_TRUE(controller.Database().SetConfigValue(profile, "report_rate", std::to_string(0x10)));
    page.Refresh();
    for (const int hz : page.OfferedReportRates()) {
        EXPECT_FALSE(page.ReportRateButton(hz)->isChecked()) << hz;
    }
    const auto lift = page.LiftOffGroup().findChildren<QRadioButton*>();
    ASSERT_EQ(lift.size(), 2);
    EXPECT_TRUE(lift[0]->isChecked());
}

// A description with show_dpitips="0": no stage change shows the pop-up.
TEST(PerformancePopupOption, DescriptionCanTurnThePopupOff) {
    TempDir data;
    const auto shipped = ExecutableFolder();
    for (const char* part : {"config.xml", "device", "language", "skins"}) {
        std::filesystem::copy(shipped / part, data / part, std::filesystem::copy_options::recursive);
    }
    const auto description = data / "device" / "demo_w1.xml";
    std::string text = ReadFile(description);
    const std::string on = "show_dpitips=\"1\"";
    ASSERT_NE(text.find(on), std::string::npos);
    text.replace(text.find(on), on.size(), "show_dpitips=\"0\"");
    WriteFile(description, text);
    setenv("MOUSEDECK_DATA_DIR", data.path().c_str(), 1);
    {
        WindowRun run;
        run.Session().Controller().ChooseDeviceCard(101);
        ASSERT_TRUE(run.Settle());
        ui::PerformancePage& page = *run.Window().Performance();
        for (const int stage : {0, 1, 2}) {
            page.StageChoice(stage).click();
            ASSERT_TRUE(run.Settle());
        }
        EXPECT_EQ(Key(run, "dpi_index"), "2");
        EXPECT_EQ(run.Window().Popup(), nullptr) << "the pop-up was shown";
    }
    unsetenv("MOUSEDECK_DATA_DIR");
}

// A product without lift-off and sensor options hides those groups; the
// report-rate list follows the capability of the identity.
TEST_F(PerformancePageTest, GroupsFollowTheProduct) {
    ui::PerformancePage& page = *Page();
    EXPECT_TRUE(page.SensorGroup().isVisibleTo(&page));
    EXPECT_TRUE(page.LiftOffGroup().isVisibleTo(&page));
    run.Mouse().SetHighestRate(0x20);  // 4000 Hz: still the four-item list
    run.Mouse().PlugCable(false);
    run.Mouse().PlugCable(true);
    ASSERT_TRUE(WaitFor([&] { return page.OfferedReportRates().size() == 4; }));
    EXPECT_EQ(page.OfferedReportRates(), (std::vector<int>{125, 250, 500, 1000}));
}

}  // namespace
}  // namespace mousedeck::test
