#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "app/session.h"
#include "pages/buttons/function_family.h"
#include "pages/macros/macro_records.h"
#include "protocol/button_slots.h"
#include "sim/simulated_mouse.h"
#include "store/settings_database.h"
#include "ui/pages/buttons/buttons_page.h"
#include "ui/pages/macros/macros_page.h"
#include "ui/shell/device_pages.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/mouse_picture.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using List = ui::ButtonsPage::List;
namespace family = pages::buttons::family;

struct BoxSeen {
    QString title;
    QStringList lines;
    int count = 0;
};

// Answers every box that opens while it lives (first or second button) and
// remembers the last one.
class BoxAnswerer {
public:
    explicit BoxAnswerer(bool accept) : accept_(accept) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen_.title = box->windowTitle();
            seen_.lines.clear();
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                seen_.lines << label->text();
            }
            ++seen_.count;
            accept_ ? box->accept() : box->reject();
        });
        poll_.start(10);
    }
    const BoxSeen& Seen() const { return seen_; }

private:
    bool accept_;
    BoxSeen seen_;
    QTimer poll_;
};

class ButtonsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        run.Session().Controller().ChooseDeviceCard(101);
        ASSERT_TRUE(run.Settle());
        run.Window().Pages().ShowTab(1);
        run.Window().show();
        ASSERT_NE(run.Window().Buttons(), nullptr);
        ASSERT_GE(Page().ButtonList().count(), 6);
    }
    ui::ButtonsPage& Page() { return *run.Window().Buttons(); }
    std::optional<store::ButtonBinding> Binding(int key_code) {
        auto& controller = run.Session().Controller();
        return controller.Database().GetBinding(controller.CurrentProfile(), key_code);
    }
    // The three bytes the mouse holds for a button (slots of command 0x09).
    std::vector<uint8_t> SlotOnMouse(int key_code) {
        const auto payload = run.Mouse().State().PayloadOf(0x09);
        const auto first = payload.begin() + 3 * key_code;
        return {first, first + 3};
    }
    void SelectKey(int key_code) {
        for (int row = 0; row < Page().ButtonList().count(); ++row) {
            Page().ButtonList().setCurrentRow(row);
            if (Page().SelectedKeyCode() == key_code) {
                return;
            }
        }
        FAIL() << "no button with key code " << key_code;
    }
    void Choose(List list, int index) {
        QComboBox& combo = Page().FamilyList(list);
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }

    WindowRun run;
};

// The primary button keeps its function: every list, both panels and
// Disabled answer with the box 177/175 and store nothing; its reset works.
TEST_F(ButtonsPageTest, PrimaryButtonRefusesEveryChange) {
    SelectKey(0);
    BoxAnswerer answerer(true);
    const std::vector<std::pair<const char*, std::function<void()>>> attempts = {
        {"mouse", [&] { Choose(List::kMouse, 1); }},
        {"multimedia", [&] { Choose(List::kMultimedia, 2); }},
        {"shortcut", [&] { Choose(List::kShortcut, 1); }},
        {"dpi", [&] { Choose(List::kDpi, 1); }},
        {"special", [&] { Choose(List::kSpecial, 1); }},
        {"key panel", [&] { Page().KeyPanelButton().click(); }},
        {"rapid-fire panel", [&] { Page().ParameterPanelButton().click(); }},
        {"disabled", [&] { Page().DisabledButton().click(); }},
    };
    int boxes = 0;
    for (const auto& [name, attempt] : attempts) {
        SCOPED_TRACE(name);
        attempt();
        ASSERT_TRUE(WaitFor([&] { return answerer.Seen().count == boxes + 1; }));
        ++boxes;
        EXPECT_EQ(answerer.Seen().title, run.Window().Texts().Text(177));
        EXPECT_TRUE(answerer.Seen().lines.contains(run.Window().Texts().Text(175)));
        EXPECT_FALSE(Page().KeyPanel().isVisible());
        EXPECT_FALSE(Page().ParameterPanel().isVisible());
        EXPECT_FALSE(Binding(0).has_value());
    }
    EXPECT_TRUE(Page().Marked(List::kMouse));
    EXPECT_EQ(Page().FamilyList(List::kMouse).currentIndex(), 0);
}

// A button without its own function shows its default in its list: the
// rear side button goes back, the DPI button cycles the DPI.
TEST_F(ButtonsPageTest, DefaultFunctionsAreShownInTheirLists) {
    SelectKey(3);
    EXPECT_TRUE(Page().Marked(List::kMouse));
    EXPECT_EQ(Page().FamilyList(List::kMouse).currentData().toInt(), 6);  // Back
    SelectKey(5);
    EXPECT_TRUE(Page().Marked(List::kDpi));
    EXPECT_EQ(Page().FamilyList(List::kDpi).currentData().toInt(), 3);  // cycle
}

// A list entry is stored with its family and value, described in the list,
// marked, and reaches the mouse.
TEST_F(ButtonsPageTest, ListChoicesAreStoredShownAndSent) {
    SelectKey(3);
    const auto before = SlotOnMouse(3);
    QComboBox& multimedia = Page().FamilyList(List::kMultimedia);
    const int mute = multimedia.findData(8);  // text 119
    ASSERT_GE(mute, 0);
    Choose(List::kMultimedia, mute);
    ASSERT_TRUE(run.Settle());
    const auto binding = Binding(3);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->macro_type, family::kMultimedia);
    EXPECT_EQ(binding->macro_value, 8);
    EXPECT_EQ(Page().Description(Page().ButtonList().currentRow()), run.Window().Texts().Text(119));
    EXPECT_TRUE(Page().Marked(List::kMultimedia));
    EXPECT_FALSE(Page().Marked(List::kMouse));
    EXPECT_NE(SlotOnMouse(3), before);

    Page().DisabledButton().click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Binding(3)->macro_type, family::kDisabled);
    EXPECT_TRUE(Page().DisabledButton().isChecked());
}

// The rapid-fire panel clamps its fields when editing ends (A 5..255, B
// 0..255) and stores family 7 with both.
TEST_F(ButtonsPageTest, RapidFireParametersAreClamped) {
    SelectKey(4);
    Page().ParameterPanelButton().click();
    ASSERT_TRUE(Page().ParameterPanel().isVisible());
    EXPECT_EQ(Page().ParameterA().text(), QStringLiteral("5"));
    EXPECT_EQ(Page().ParameterB().text(), QStringLiteral("1"));
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {&Page().ParameterA(), "3", "5"},   {&Page().ParameterA(), "300", "255"},
        {&Page().ParameterA(), "40", "40"}, {&Page().ParameterB(), "300", "255"},
        {&Page().ParameterB(), "7", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus();
        c.field->selectAll();
        QTest::keyClicks(c.field, QString::fromLatin1(c.typed));
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.shown));
    }
    Page().ParameterOk().click();
    ASSERT_TRUE(run.Settle());
    const auto binding = Binding(4);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->macro_type, family::kParameterised);
    EXPECT_EQ(binding->macro_value, 40);
    EXPECT_EQ(binding->macro_value2, 7);
}

// A key with the Ctrl toggle: left Windows gives usage 0xE3, mask 0x01 and
// the label "Ctrl + Windows"; left Shift is the toggles' business and
// leaves the field as it was.
TEST_F(ButtonsPageTest, KeyWithTogglesIsStoredWithItsLabel) {
    SelectKey(3);
    Page().KeyPanelButton().click();
    ASSERT_TRUE(Page().KeyPanel().isVisible());
    // Keys as the desktop delivers them: evdev code + 8 as the native scan code.
    QLineEdit& field = Page().KeyField();
    field.setFocus();
    const auto key = [&field](QEvent::Type type, Qt::Key qt_key, quint32 scan_code) {
        QKeyEvent event(type, qt_key, Qt::NoModifier, scan_code, 0, 0);
        QApplication::sendEvent(&field, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Meta, 125 + 8);  // left Windows
    key(QEvent::KeyRelease, Qt::Key_Meta, 125 + 8);
    key(QEvent::KeyPress, Qt::Key_Shift, 42 + 8);  // left Shift: ignored here
    key(QEvent::KeyRelease, Qt::Key_Shift, 42 + 8);
    EXPECT_EQ(Page().KeyField().text(), QStringLiteral("Windows"));
    Page().Toggle(0).click();  // Ctrl
    Page().KeyOk().click();
    ASSERT_TRUE(run.Settle());
    const auto binding = Binding(3);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->macro_type, family::kKeyboard);
    EXPECT_EQ(binding->macro_value, 0xE3);
    EXPECT_EQ(binding->macro_value2, 0x01);
    EXPECT_EQ(binding->macro_desc, "Ctrl + Windows");
    EXPECT_TRUE(Page().KeyPanel().isVisible()) << "the panel stays open";
    // A modifier usage travels in the mask: Ctrl 0x01 with left Windows 0x08.
    EXPECT_EQ(SlotOnMouse(3), (std::vector<uint8_t>{0x70, 0x09, 0x00}));
}

// Both resets ask first (171/170); declining changes nothing, accepting
// removes the rows and sends the functions.
TEST_F(ButtonsPageTest, ResetsAskFirst) {
    SelectKey(3);
    Page().DisabledButton().click();
    SelectKey(4);
    Page().DisabledButton().click();
    ASSERT_TRUE(run.Settle());
    ASSERT_TRUE(Binding(3).has_value());
    EXPECT_EQ(SlotOnMouse(3), (std::vector<uint8_t>{0x60, 0x00, 0x00}));  // disabled
    {
        BoxAnswerer no(false);
        Page().ResetButton().click();
        ASSERT_TRUE(WaitFor([&] { return no.Seen().count == 1; }));
        EXPECT_EQ(no.Seen().title, run.Window().Texts().Text(171));
        EXPECT_TRUE(no.Seen().lines.contains(run.Window().Texts().Text(170)));
    }
    EXPECT_TRUE(Binding(4).has_value());
    {
        BoxAnswerer yes(true);
        Page().ResetButton().click();
        ASSERT_TRUE(WaitFor([&] { return yes.Seen().count == 1; }));
        ASSERT_TRUE(run.Settle());
        EXPECT_FALSE(Binding(4).has_value());
        EXPECT_TRUE(Binding(3).has_value());
        Page().ResetAllButton().click();
        ASSERT_TRUE(WaitFor([&] { return yes.Seen().count == 2; }));
        ASSERT_TRUE(run.Settle());
        EXPECT_FALSE(Binding(3).has_value());
    }
    EXPECT_EQ(SlotOnMouse(3), (std::vector<uint8_t>{0x10, 0x08, 0x00}))
        << "the rear side button is Back again";
}

// A macro chosen for key code 4 reaches the mouse: its events for key 4,
// and the slot that plays it.
TEST_F(ButtonsPageTest, MacroChosenForAButtonReachesTheMouse) {
    auto& db = run.Session().Controller().Database();
    const int id = db.AddMacro("Custom 1");
    ASSERT_GT(id, 0);
    std::vector<store::MacroRecord> records = {pages::macros::KeyRecord(true, 0x41, 1000),
                                               pages::macros::DelayRecord(20, 1001),
                                               pages::macros::KeyRecord(false, 0x41, 1002)};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].macro_id = id;
        records[i].record_index = static_cast<int>(i);
    }
    ASSERT_TRUE(db.AddMacroRecords(records));
    Page().Refresh();
    SelectKey(4);
    QComboBox& macros = Page().FamilyList(List::kMacro);
    const int entry = macros.findData(id);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(macros.itemText(entry), run.Window().Texts().Text(351) + QStringLiteral(" 1"));
    Choose(List::kMacro, entry);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Binding(4)->macro_type, family::kMacro);
    EXPECT_TRUE(Page().Marked(List::kMacro));
    const auto slot = SlotOnMouse(4);
    EXPECT_EQ(slot[0], 0x90);
    EXPECT_EQ(slot[1] & 0x0F, 4);
    const auto state = run.Mouse().State();
    ASSERT_EQ(state.macros.count(4), 1u) << "the macro's events were not sent for key 4";
    EXPECT_FALSE(state.macros.at(4).empty());
}

// A macro made on the macros page is offered on the buttons page at once.
TEST_F(ButtonsPageTest, NewMacroIsOfferedAtOnce) {
    QComboBox& macros = Page().FamilyList(List::kMacro);
    const int before = macros.count();
    ASSERT_NE(run.Window().Macros(), nullptr);
    run.Window().Macros()->NewButton().click();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(macros.count(), before + 1);
}

// The picture's markers and the list stay in step both ways.
TEST_F(ButtonsPageTest, PictureAndListInStep) {
    ui::MousePicture& picture = Page().Picture();
    ASSERT_EQ(picture.MarkerCount(), Page().ButtonList().count());
    QTest::mouseClick(&picture, Qt::LeftButton, Qt::NoModifier, picture.MarkerCentre(2).toPoint());
    EXPECT_EQ(Page().ButtonList().currentRow(), 2);
    EXPECT_EQ(picture.Selected(), 2);
    Page().ButtonList().setCurrentRow(4);
    EXPECT_EQ(picture.Selected(), 4);
}

}  // namespace
}  // namespace mousedeck::test
