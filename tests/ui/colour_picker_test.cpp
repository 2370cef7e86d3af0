/*
 * Tests ColourPicker, the dialog that edits a colour held as 0x00BBGGRR through three component
 * edits, eight preset buttons and a hue-saturation field at full value. Each test builds a picker
 * on the window's texts and drives one input path by clicks, typed keys or hand-built mouse
 * events. It then checks that the held value, the edits, the swatch, the field's pick and the
 * preset check marks all agree. The static Pick is checked for its answer and its placement, and
 * the captions in both languages.
 */
#include "ui/widgets/colour_picker.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <array>

#include "app/session.h"
#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using ui::ColourPicker;

// Red sits in the low byte, green in the next, blue in the third: 0x123456 gives red 0x56, green
// 0x34, blue 0x12.
int Red(int colour) {
    return colour & 0xFF;
}
int Green(int colour) {
    return (colour >> 8) & 0xFF;
}
int Blue(int colour) {
    return (colour >> 16) & 0xFF;
}

// The edits and the swatch all show `colour` (0x00BBGGRR).
void ExpectShown(ColourPicker& picker, int colour) {
    // Edits 0, 1 and 2 hold red, green and blue in that order.
    EXPECT_EQ(picker.Colour(), colour) << std::hex << colour;
    EXPECT_EQ(picker.Edit(0).text().toInt(), Red(colour));
    EXPECT_EQ(picker.Edit(1).text().toInt(), Green(colour));
    EXPECT_EQ(picker.Edit(2).text().toInt(), Blue(colour));
    EXPECT_EQ(picker.SwatchColour(), QColor(Red(colour), Green(colour), Blue(colour)));
}

// The palette's pick has the hue and saturation of `colour`.
void ExpectFieldOn(ColourPicker& picker, int colour) {
    const QColor expected = QColor(Red(colour), Green(colour), Blue(colour)).toHsv();
    // Qt gives hue -1 for achromatic colours such as 0x808080 or 0xFFFFFF, so only saturation can
    // be compared for them.
    if (expected.hsvHue() >= 0) {
        EXPECT_EQ(picker.Field().Hue(), expected.hsvHue()) << std::hex << colour;
    }
    EXPECT_EQ(picker.Field().Saturation(), expected.hsvSaturation()) << std::hex << colour;
}

void TypeInto(QLineEdit& edit, const QString& text) {
    // Selecting all and deleting first makes the typed text replace the old content, and lets the
    // empty case leave the edit empty.
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// QTest takes a point (0, 0) for the widget's centre; the field's corners
// need events of their own.
void SendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    // A move reports no changed button, only the held ones; a press holds the left button and a
    // release holds none, as in a real drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void ClickAt(QWidget& widget, QPointF at) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

class ColourPickerTest : public ::testing::Test {
protected:
    // The run is built with start off; this fixture's tests take only their texts from its window.
    ColourPickerTest()
        : run_([] {
              WindowRun::Options options;
              options.start = false;
              return options;
          }()) {}

    ui::UiTexts& Texts() { return run_.Window().Texts(); }

    WindowRun run_;
};

TEST_F(ColourPickerTest, OpensOnTheHeldColour) {
    // Primaries, grey, white and the low-byte-only 0x000080: each picker must open showing the
    // value unchanged in every view.
    for (const int colour : {0x0080FF, 0x20A3FF, 0xFF0000, 0x808080, 0x000080, 0xFFFFFF, 0x123456}) {
        SCOPED_TRACE(colour);
        ColourPicker picker(Texts(), colour, nullptr);
        ExpectShown(picker, colour);
        ExpectFieldOn(picker, colour);
    }
}

TEST_F(ColourPickerTest, PresetsSetTheColourEverywhere) {
    ColourPicker picker(Texts(), 0x123456, nullptr);
    // 0xFF00FF appears twice, at 4 and 6, so the check mark must follow the button clicked rather
    // than a search by colour.
    EXPECT_EQ(ColourPicker::kPresets, (std::array<int, 8>{0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                                          0xFFFF00, 0xFF00FF, 0xFFFFFF}));
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const int preset = ColourPicker::kPresets.at(static_cast<std::size_t>(k));
        picker.Preset(k).click();
        ExpectShown(picker, preset);
        ExpectFieldOn(picker, preset);
        // The button clicked stays the checked one, also for the repeated colour.
        for (int other = 0; other < 8; ++other) {
            EXPECT_EQ(picker.Preset(other).isChecked(), other == k) << other;
        }
    }
}

// Each edit reads its leading digits ("abc" to 0, "12ab" to 12, "007" to 7) and clamps to 0..255.
// Only a clamped value rewrites the edit's text, so "300" shows 255 and "-5" shows 0 while "12ab"
// stays.
TEST_F(ColourPickerTest, EditsAreReadBoundedAndCombined) {
    const struct {
        QString typed;
        int value;
        QString shown;  // the edit's text afterwards
    } cases[] = {
        {"128", 128, "128"}, {"0", 0, "0"}, {"255", 255, "255"},  {"300", 255, "255"}, {"-5", 0, "0"},
        {"abc", 0, "abc"},   {"", 0, ""},   {"12ab", 12, "12ab"}, {"007", 7, "007"},
    };
    for (int component = 0; component < 3; ++component) {
        for (const auto& c : cases) {
            SCOPED_TRACE(component);
            SCOPED_TRACE(c.typed.toStdString());
            const std::array<int, 3> others = {17, 34, 51};
            // The others start at 17, 34, 51, giving 17 + 34*256 + 51*65536 = 3351057; typing
            // "300" into green then expects 17 + 255*256 + 3342336 = 3407633.
            ColourPicker picker(Texts(), others[0] + others[1] * 256 + others[2] * 65536, nullptr);
            TypeInto(picker.Edit(component), c.typed);
            EXPECT_EQ(picker.Edit(component).text(), c.shown);
            std::array<int, 3> expected = others;
            expected.at(static_cast<std::size_t>(component)) = c.value;
            const int held = expected[0] + expected[1] * 256 + expected[2] * 65536;
            EXPECT_EQ(picker.Colour(), held);
            EXPECT_EQ(picker.SwatchColour(), QColor(expected[0], expected[1], expected[2]));
            ExpectFieldOn(picker, held);
            // The other edits are left as they were.
            for (int other = 0; other < 3; ++other) {
                if (other != component) {
                    EXPECT_EQ(picker.Edit(other).text().toInt(), others.at(static_cast<std::size_t>(other)));
                }
            }
        }
    }
}

TEST_F(ColourPickerTest, EditedPresetColourChecksItsButtonAndOthersUncheck) {
    ColourPicker picker(Texts(), 0x123456, nullptr);
    TypeInto(picker.Edit(0), QStringLiteral("255"));
    TypeInto(picker.Edit(1), QStringLiteral("0"));
    TypeInto(picker.Edit(2), QStringLiteral("0"));
    // 255, 0, 0 makes 0x0000FF, equal to preset 0, which becomes checked without a click; blue 1
    // gives 0x0100FF, which matches no preset.
    EXPECT_EQ(picker.Colour(), 0x0000FF);
    EXPECT_TRUE(picker.Preset(0).isChecked());
    TypeInto(picker.Edit(2), QStringLiteral("1"));
    for (int k = 0; k < 8; ++k) {
        EXPECT_FALSE(picker.Preset(k).isChecked()) << k;
    }
}

TEST_F(ColourPickerTest, PaletteClicksDragsAndKeysPick) {
    ColourPicker picker(Texts(), 0x808080, nullptr);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ui::HueSaturationField& field = picker.Field();
    const int colour_before = picker.Colour();

    // Top-left: hue 0 (red), full saturation.
    ClickAt(field, QPointF(0, 0));
    // The field maps x to hue and y to saturation, so the top-left corner is hue 0 at saturation
    // 255, pure red.
    ExpectShown(picker, 0x0000FF);
    EXPECT_TRUE(picker.Preset(0).isChecked());
    // Bottom edge: no saturation at full value, white.
    ClickAt(field, QPointF(field.width() / 2.0, field.height() - 1));
    ExpectShown(picker, 0xFFFFFF);
    // A drag follows the pointer; outside the field it stops at the edge.
    SendMouse(field, QEvent::MouseButtonPress, QPointF(0, field.height() - 1), Qt::LeftButton);
    // The move ends two widths to the right and 10 px above the field; the pick clamps to hue 359
    // and full saturation.
    SendMouse(field, QEvent::MouseMove, QPointF(field.width() * 2, -10), Qt::LeftButton);
    SendMouse(field, QEvent::MouseButtonRelease, QPointF(field.width() * 2, -10), Qt::NoButton);
    EXPECT_EQ(field.Hue(), 359);
    EXPECT_EQ(field.Saturation(), 255);
    const QColor picked = field.Picked();
    // The held colour is rebuilt from the field's picked QColor in the same packing as the edits.
    ExpectShown(picker, picked.red() + picked.green() * 256 + picked.blue() * 65536);
    EXPECT_NE(picker.Colour(), colour_before);

    // Arrows: left lowers the hue, down lowers the saturation.
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_LT(field.Hue(), 359);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_LT(field.Saturation(), 255);
    // The expected colour is recomputed from the field's new hue and saturation at value 255.
    const QColor keyed = QColor::fromHsv(field.Hue(), field.Saturation(), 255);
    ExpectShown(picker, keyed.red() + keyed.green() * 256 + keyed.blue() * 65536);
    EXPECT_TRUE(picker.isVisible());  // arrows do not close the dialog
}

TEST_F(ColourPickerTest, OkAnswersTheColourAndClosingAnswersZero) {
    QWidget owner;
    owner.setGeometry(100, 100, 900, 700);
    owner.show();
    const struct {
        const char* how;
        std::function<void(ColourPicker&)> act;
        int answer;
    } cases[] = {
        {"OK button", [](ColourPicker& p) { p.OkButton().click(); }, 0x00FFFF},
        {"Enter", [](ColourPicker& p) { QTest::keyClick(&p.Field(), Qt::Key_Return); }, 0x00FFFF},
        {"close button", [](ColourPicker& p) { p.CloseButton().click(); }, 0},
        {"Escape", [](ColourPicker& p) { QTest::keyClick(&p.Field(), Qt::Key_Escape); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        bool centred = false;
        // Pick does not return until the dialog closes, so the checks and actions run from the
        // open-dialog hook. Preset 3, 0x00FFFF, is chosen before each way out.
        WhenDialogOpens([&](QWidget& dialog) {
            auto* picker = qobject_cast<ColourPicker*>(&dialog);
            ASSERT_NE(picker, nullptr);
            const QPoint offset = picker->geometry().center() - owner.geometry().center();
            // Counts as centred on the owner when the centres differ by at most 4 px in Manhattan
            // distance.
            centred = offset.manhattanLength() <= 4;
            picker->Preset(3).click();
            c.act(*picker);
        });
        // OK and Enter answer the chosen 0x00FFFF; the close button and Escape answer 0, not the
        // starting 0x0080FF.
        EXPECT_EQ(ColourPicker::Pick(Texts(), 0x0080FF, &owner), c.answer);
        EXPECT_TRUE(centred);
    }
}

// The picker is built in English and the language is then switched live, so captions, tooltips,
// title and accessible names must update on an existing dialog, not only at construction.
TEST(ColourPicker, EveryControlIsNamedInEitherLanguage) {
    WindowRun run;
    const ui::UiTexts& texts = run.Window().Texts();
    run.Session().Controller().ChooseLanguage(1033);
    ASSERT_TRUE(run.Settle());
    ColourPicker picker(texts, 0x0080FF, nullptr);
    // Built in English, then Chinese and back: the captions follow.
    for (const int lcid : {2052, 1033}) {
        SCOPED_TRACE(lcid);
        run.Session().Controller().ChooseLanguage(lcid);
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(picker.OkButton().text(), texts.Text(22));
        EXPECT_EQ(picker.OkButton().toolTip(), texts.Text(840));
        EXPECT_EQ(picker.CloseButton().toolTip(), texts.Text(5));
        EXPECT_EQ(picker.windowTitle(), texts.Text(271));
        int named = 0;
        for (QWidget* widget : picker.findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << widget->metaObject()->className();
            ++named;
        }
        // Every focusable child is counted, fourteen in all.
        EXPECT_EQ(named, 1 + 3 + 8 + 2);  // field, edits, presets, OK, close
        EXPECT_EQ(picker.Edit(0).accessibleName(), texts.Text(841));
        EXPECT_EQ(picker.Field().accessibleName(), texts.Text(844));
    }
    EXPECT_GE(picker.sizeHint().width(), 300);
}

}  // namespace
}  // namespace mousedeck::test
