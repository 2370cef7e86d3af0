#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "sim/state_text.h"
#include "support/temp_home.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "protocol/value_codecs.h"
#include "sim/simulated_mouse.h"
#include "store/settings_database.h"
#include "ui/pages/lighting/lighting_page.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/colour_picker.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using ui::LightingPage;

// The lighting page built on its own against a simulated mouse (the W1,
// which offers all six effects, unless a test picks another product); the
// mouse's stored lighting payload (request bytes 5..31: effect, brightness
// and speed, then what the effect carries) shows what reached it.
class LightingPageTest : public ::testing::Test {
protected:
    explicit LightingPageTest(int product = 101) : product_(product), run(Options(product)) {}

    void SetUp() override {
        run.Session().Controller().ChooseDeviceCard(product_);
        ASSERT_TRUE(run.Settle());
        page = std::make_unique<LightingPage>(run.Window().Texts(), Controller());
        page->Refresh();
    }
    void TearDown() override { page.reset(); }

    static WindowRun::Options Options(int product) {
        WindowRun::Options options;
        options.simulate = std::to_string(product);
        return options;
    }
    app::ApplicationController& Controller() { return run.Session().Controller(); }
    store::SettingsDatabase& Db() { return Controller().Database(); }
    int Profile() { return Controller().CurrentProfile(); }
    std::optional<store::LightSetting> Row(int effect) { return Db().GetLightRow(Profile(), effect); }
    QString Text(int number) { return run.Window().Texts().Text(number); }
    sim::Payload Sent() { return run.Mouse().State().PayloadOf(0x05); }

    // The person picks the effect in the list.
    void Choose(int effect) {
        QComboBox& list = page->EffectList();
        const int index = list.findData(effect);
        ASSERT_GE(index, 0) << "effect " << effect;
        list.setCurrentIndex(index);
        emit list.activated(index);
        ASSERT_TRUE(run.Settle());
    }
    void Type(QLineEdit& edit, const QString& text) {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        ASSERT_TRUE(run.Settle());
    }
    // Red, green and blue of a colour as the frame carries them.
    static std::array<uint8_t, 3> Bytes(int colour) {
        const protocol::Rgb rgb = protocol::ColourToRgb(colour);
        return {rgb.red, rgb.green, rgb.blue};
    }
    static std::array<uint8_t, 3> SentBytes(const sim::Payload& sent, std::size_t from) {
        return {sent[from], sent[from + 1], sent[from + 2]};
    }

    const int product_;
    WindowRun run;
    std::unique_ptr<LightingPage> page;
};

// The window and the command line send the same lighting frame for the
// same choice: breathing, then brightness 2 (50 %), on a simulated W1 each.
TEST_F(LightingPageTest, FramesMatchTheCommandLine) {
    Choose(2);
    QSlider& brightness = page->BrightnessSlider();
    brightness.setSliderDown(true);
    brightness.setValue(2);
    brightness.setSliderDown(false);
    ASSERT_TRUE(run.Settle());

    const auto by_command_line =
        MouseAfterCommandLine({{"lighting", "effect", "breathing"}, {"lighting", "brightness", "2"}});
    ASSERT_TRUE(by_command_line.has_value());
    EXPECT_EQ(by_command_line->PayloadOf(0x05), Sent());
}

// One list entry per row of the profile, in row order, captioned by the
// row's name text; the active effect is selected.
TEST_F(LightingPageTest, EffectListShowsTheProfilesRows) {
    const std::vector<store::LightSetting> rows = Db().ListLightRows(Profile());
    ASSERT_EQ(rows.size(), 6U);
    QComboBox& list = page->EffectList();
    ASSERT_EQ(list.count(), static_cast<int>(rows.size()));
    for (int index = 0; index < list.count(); ++index) {
        const store::LightSetting& row = rows[static_cast<std::size_t>(index)];
        EXPECT_EQ(list.itemData(index).toInt(), row.mode);
        EXPECT_EQ(list.itemText(index), Text(row.reserved));
    }
    EXPECT_EQ(list.currentData().toInt(), Db().GetActiveLightMode(Profile()));
}

// Choosing an effect makes it active, shows only what its row offers and
// sends it with what that effect carries.
TEST_F(LightingPageTest, ChosenEffectShowsItsControlsAndIsSent) {
    const struct {
        int effect;
        bool brightness, speed, palette, colour_slots;
    } cases[] = {
        {2, true, true, true, true},   {3, true, false, true, false}, {1, true, true, false, false},
        {4, true, true, false, false}, {5, true, true, false, false}, {0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        Choose(c.effect);
        EXPECT_EQ(Db().GetActiveLightMode(Profile()), c.effect);
        EXPECT_EQ(!page->BrightnessRow().isHidden(), c.brightness);
        EXPECT_EQ(!page->SpeedRow().isHidden(), c.speed);
        EXPECT_EQ(!page->LevelGroup().isHidden(), c.brightness || c.speed);
        EXPECT_EQ(!page->ColourGroup().isHidden(), c.palette);
        EXPECT_EQ(!page->SlotRow().isHidden(), c.colour_slots);
        const auto row = Row(c.effect);
        ASSERT_TRUE(row.has_value());
        const sim::Payload sent = Sent();
        EXPECT_EQ(sent[0], c.effect);
        EXPECT_EQ(sent[1], row->brightness * 16 + row->speed);
        if (c.effect == 3) {
            EXPECT_EQ(SentBytes(sent, 2), Bytes(row->color_values[0]));
        } else if (c.effect == 1) {
            EXPECT_EQ(sent[2], 0);
        }
    }
}

// Brightness 0..3 shows a quarter each; 4 and anything above show 100 %.
TEST_F(LightingPageTest, BrightnessLabelFollowsTheStoredBrightness) {
    const struct {
        int brightness;
        const char* percent;
    } cases[] = {{0, "0%"}, {1, "25%"}, {2, "50%"}, {3, "75%"}, {4, "100%"}, {5, "100%"}, {9, "100%"}};
    Choose(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        auto row = Row(1);
        ASSERT_TRUE(row.has_value());
        row->brightness = c.brightness;
        ASSERT_TRUE(Db().UpdateLightRow(*row, 1));
        page->Refresh();
        EXPECT_EQ(page->BrightnessValue().text(), Text(278) + ": " + QString::fromLatin1(c.percent));
    }
}

// A drag only moves the labels; the release stores and sends. The speed
// label reads with a full-width colon while dragged, an ASCII one otherwise.
TEST_F(LightingPageTest, SlidersStoreOnReleaseAndLabelTheDrag) {
    Choose(1);
    const struct {
        QSlider* slider;
        QLabel* label;
        QString dragging, released;
    } cases[] = {
        {&page->BrightnessSlider(), &page->BrightnessValue(), Text(278) + ": 25%", Text(278) + ": 25%"},
        {&page->SpeedSlider(), &page->SpeedValue(), Text(279) + QStringLiteral("\uFF1A1"), Text(279) + ": 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragging.toStdString());
        const auto before = Row(1);
        ASSERT_TRUE(before.has_value());
        c.slider->setSliderDown(true);
        c.slider->setValue(1);
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(c.label->text(), c.dragging);
        EXPECT_EQ(Row(1), before) << "stored while dragging";
        c.slider->setSliderDown(false);
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(c.label->text(), c.released);
    }
    EXPECT_EQ(Row(1)->brightness, 1);
    EXPECT_EQ(Row(1)->speed, 1);
    EXPECT_EQ(Sent()[1], 0x11);
    page->Refresh();
    EXPECT_EQ(page->SpeedValue().text(), Text(279) + ": 1");
}

// A component outside 0..255 is written back bounded; text that is no
// number counts as 0 and stays as typed.
TEST_F(LightingPageTest, TypedComponentsAreBoundedAndApplied) {
    const struct {
        const char* typed;
        const char* shown;
        int red;
    } cases[] = {{"300", "255", 255}, {"-5", "0", 0}, {"abc", "abc", 0}, {"128", "128", 128}};
    Choose(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(page->Edit(0), QString::fromLatin1(c.typed));
        EXPECT_EQ(page->Edit(0).text(), QString::fromLatin1(c.shown));
        const auto row = Row(3);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(Bytes(row->color_values[0])[0], c.red);
        EXPECT_EQ(Sent()[2], c.red);
        EXPECT_EQ(page->SwatchColour().red(), c.red);
    }
}

// With the colour slots a colour goes into the checked slot and the effect
// sends all seven in slot order; without them only the first colour changes.
TEST_F(LightingPageTest, ColourGoesIntoTheCheckedSlotOrTheFirstColour) {
    const struct {
        int effect;
        int slot;  // checked before the preset is clicked; -1 without slots
        int changed;
    } cases[] = {{2, 3, 3}, {2, 0, 0}, {2, 6, 6}, {3, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.effect) + " slot " + std::to_string(c.slot));
        Choose(c.effect);
        const auto before = Row(c.effect);
        ASSERT_TRUE(before.has_value());
        if (c.slot >= 0) {
            EXPECT_TRUE(page->Slot(0).isChecked());
            page->Slot(c.slot).click();
            ASSERT_TRUE(run.Settle());
            EXPECT_TRUE(page->Slot(c.slot).isChecked());
            EXPECT_EQ(Row(c.effect), before) << "a slot click stores nothing";
        }
        page->Preset(5).click();
        ASSERT_TRUE(run.Settle());
        auto expected = *before;
        expected.color_values[static_cast<std::size_t>(c.changed)] = LightingPage::kPresets[5];
        EXPECT_EQ(Row(c.effect), expected);
        const sim::Payload sent = Sent();
        if (c.effect == 2) {
            EXPECT_EQ(sent[2], 7);
            for (std::size_t slot = 0; slot < 7; ++slot) {
                EXPECT_EQ(SentBytes(sent, 3 + 3 * slot), Bytes(expected.color_values[slot])) << slot;
                EXPECT_EQ(page->SlotColour(static_cast<int>(slot)), expected.color_values[slot]);
            }
        } else {
            EXPECT_EQ(SentBytes(sent, 2), Bytes(LightingPage::kPresets[5]));
        }
        EXPECT_EQ(page->Edit(1).text().toInt(), Bytes(LightingPage::kPresets[5])[1]);
    }
}

// A pick in the field unchecks the presets, shows the colour in the edits
// and the swatch, and applies it.
TEST_F(LightingPageTest, FieldPickUnchecksPresetsAndApplies) {
    Choose(3);
    page->Preset(1).click();
    ASSERT_TRUE(run.Settle());
    ASSERT_TRUE(page->Preset(1).isChecked());
    page->resize(800, 700);
    page->show();
    ui::HueSaturationField& field = page->Field();
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() / 3, field.height() / 4));
    ASSERT_TRUE(run.Settle());
    const int picked = protocol::ColourFromRgb({static_cast<uint8_t>(field.Picked().red()),
                                                static_cast<uint8_t>(field.Picked().green()),
                                                static_cast<uint8_t>(field.Picked().blue())});
    for (int k = 0; k < static_cast<int>(LightingPage::kPresets.size()); ++k) {
        EXPECT_FALSE(page->Preset(k).isChecked()) << k;
    }
    const auto row = Row(3);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->color_values[0], picked);
    EXPECT_EQ(SentBytes(Sent(), 2), Bytes(picked));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(page->Edit(k).text().toInt(), Bytes(picked)[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(page->SwatchColour().rgb(), field.Picked().rgb());
}

// The reset asks first; cancelled it changes nothing, confirmed the mouse
// restores its lighting and the profile's row reads it back.
TEST_F(LightingPageTest, ResetAsksAndReadsTheMouseBack) {
    Choose(1);
    page->BrightnessSlider().setValue(1);
    ASSERT_TRUE(run.Settle());
    ASSERT_EQ(Row(1)->brightness, 1);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        QString title;
        WhenDialogOpens([&](QWidget& dialog) {
            title = dialog.windowTitle();
            auto* box = qobject_cast<QDialog*>(&dialog);
            ASSERT_NE(box, nullptr);
            confirm ? box->accept() : box->reject();
        });
        page->ResetButton().click();
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(title, Text(276));
        page->Refresh();
        EXPECT_EQ(Row(1)->brightness, confirm ? 4 : 1);
        EXPECT_EQ(page->BrightnessSlider().value(), confirm ? 4 : 1);
    }
}

// A product that enables no effect: no rows, an empty list, no controls,
// and nothing the page does stores or sends a lighting frame.
class LightingWithoutEffectsTest : public LightingPageTest {
protected:
    LightingWithoutEffectsTest() : LightingPageTest(102) {}
};

TEST_F(LightingWithoutEffectsTest, NothingIsListedStoredOrSent) {
    EXPECT_EQ(Db().CountLightRows(Profile()), 0);
    EXPECT_EQ(page->EffectList().count(), 0);
    EXPECT_TRUE(page->LevelGroup().isHidden());
    EXPECT_TRUE(page->ColourGroup().isHidden());
    const sim::Payload before = Sent();
    page->BrightnessSlider().setValue(1);
    page->SpeedSlider().setValue(0);
    page->Preset(2).click();
    Type(page->Edit(2), QStringLiteral("40"));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Db().CountLightRows(Profile()), 0);
    EXPECT_EQ(Sent(), before);
}

}  // namespace
}  // namespace mousedeck::test
