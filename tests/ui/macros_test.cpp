/*
 * Drives the macros page through its public controls against a simulated mouse, then checks what
 * the settings database and the simulated device hold afterwards. Each test gets a fresh
 * MacrosPageTest. Its SetUp chooses device card 101 and waits for the session to settle. It then
 * builds the page with a prompt callback that logs each title and message id and always answers
 * yes, and with a clock that reads the fixture's `now`. Tests move `now` before each key event, so
 * recorded delays are exact differences of those values. Tests that check the device call Settle
 * before reading the simulated mouse's state.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "sim/state_text.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <tuple>
#include <vector>

#include "app/session.h"
#include "pages/buttons/function_family.h"
#include "sim/simulated_mouse.h"
#include "store/settings_database.h"
#include "support/temp_home.h"
#include "ui/pages/macros/macros_page.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/key_capture.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

// Value stored in press and release records for key A; the key editor test expects B as one
// higher, 0x42.
constexpr int kKeyA = 0x41;
constexpr quint32 kScanA = 30 + 8;  // evdev KEY_A as the X server numbers it
// Record type codes as they appear in MacroRecord::type; the inserted button pair in one test uses
// types 4 and 5 instead.
constexpr int kDelay = 1;
constexpr int kPress = 2;
constexpr int kRelease = 3;

// One prompt the page raised, kept as its title and message text ids; equality lets a test compare
// the exact sequence of prompts in one check.
struct Asked {
    int title;
    int message;
    bool operator==(const Asked&) const = default;
};

// The macros page against the simulated W1, with a clock the test moves and
// the message boxes it would show remembered instead.
class MacrosPageTest : public ::testing::Test {
protected:
    // Card 101 is chosen and settled first, so the Refresh at the end fills the page from that
    // device's state; a failed settle stops the test before the page exists.
    void SetUp() override {
        run.Session().Controller().ChooseDeviceCard(101);
        ASSERT_TRUE(run.Settle());
        page = std::make_unique<ui::MacrosPage>(run.Window().Texts(), Controller(),
                                                [this](int title, int message, bool) {
                                                    asked.push_back({title, message});
                                                    return true;
                                                });
        // Timestamps come from `now`, so a press at 1000 and a release at 1120 give exactly a 120
        // ms gap.
        page->SetClock([this] { return now; });
        page->Refresh();
    }
    // Drops the page before the fixture's members go away, so it never outlives the window texts
    // and controller it was built with.
    void TearDown() override { page.reset(); }

    app::ApplicationController& Controller() { return run.Session().Controller(); }
    store::SettingsDatabase& Db() { return Controller().Database(); }
    // Returns the id the page selects after New is clicked; the tests rely on the new macro
    // becoming the selection, and a zero id means nothing is selected.
    int NewMacro() {
        page->NewButton().click();
        return page->SelectedMacro();
    }
    // Reads the records of whichever macro is selected at call time, not of a fixed id.
    std::vector<store::MacroRecord> Stored() { return Db().ListMacroRecords(page->SelectedMacro()); }
    // Reduces records to (type, value) pairs, so a whole recorded sequence compares in one
    // expectation.
    std::vector<std::pair<int, int>> StoredShape() {
        std::vector<std::pair<int, int>> shape;
        for (const store::MacroRecord& record : Stored()) {
            shape.emplace_back(record.type, record.value);
        }
        return shape;
    }
    // A key pressed or released in the recording field at `at` ms.
    void KeyA(QEvent::Type type, long long at) {
        now = at;
        // Only the press carries text; both events pass kScanA as the native scan code, so the
        // page sees the same physical key each time.
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, kScanA, 0, 0, type == QEvent::KeyPress ? "a" : "");
        QApplication::sendEvent(&page->RecordField(), &event);
    }
    // The delay mode is clicked before recording starts. Mode 1 stores the recorded gaps as delay
    // records, while mode 0 tests get none between their events.
    void Record(int delay_mode) {
        page->DelayRadio(delay_mode).click();
        page->RecordButton().click();
        ASSERT_TRUE(page->Recording());
    }
    // Selecting a cell in column 0 is what shows the editor for that record's kind.
    void SelectRecord(int row) { page->RecordList().setCurrentCell(row, 0); }
    // Emitting editingFinished commits the text as leaving the field would, without any focus
    // handling.
    void Commit(QLineEdit& field, const QString& text) {
        field.setText(text);
        emit field.editingFinished();
    }

    WindowRun run;
    std::unique_ptr<ui::MacrosPage> page;
    std::vector<Asked> asked;
    // Starting time of the page clock; tests overwrite it before each event they send.
    long long now = 1000;
};

// Each new macro gets the base word and the count so far plus one. With no macros before, the
// names end in 1 and then 2. Each new macro becomes the current row and starts with the default
// settings.
TEST_F(MacrosPageTest, NewMacrosAreNumberedAndShown) {
    const QString word = run.Window().Texts().Text(351);
    const int before = page->MacroList().count();
    for (int n = 1; n <= 2; ++n) {
        const int id = NewMacro();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Db().GetMacro(id)->name, (word + QStringLiteral(" %1").arg(before + n)).toStdString());
        EXPECT_EQ(page->MacroList().count(), before + n);
        EXPECT_EQ(page->MacroList().currentRow(), before + n - 1);
        EXPECT_TRUE(page->DelayRadio(1).isChecked());  // recorded delays, played once
        EXPECT_TRUE(page->PlayRadio(0).isChecked());
        EXPECT_EQ(page->PlayTimes().text(), QStringLiteral("1"));
    }
}

// A name that is empty or only blanks leaves the stored name and the list text as they were. A
// real name is stored and also copied into macro_desc of the bindings for this macro, but only in
// the current profile.
TEST_F(MacrosPageTest, RenameKeepsTheNameForAnEmptyTextAndRenamesBoundButtonsOfTheProfile) {
    const int id = NewMacro();
    const std::string stored = Db().GetMacro(id)->name;
    const int profile = Controller().CurrentProfile();
    // A second profile, whichever of 0 and 1 is not current, shows that its binding keeps the old
    // description.
    const int other_profile = profile == 0 ? 1 : 0;
    const int macro_family = static_cast<int>(pages::buttons::family::kMacro);
    // Key code 3 in both profiles is bound to the same macro under its original name.
    for (const int p : {profile, other_profile}) {
        ASSERT_NE(Db().SaveBinding({.profile = p,
                                    .key_code = 3,
                                    .macro_type = macro_family,
                                    .macro_value = id,
                                    .macro_desc = stored}),
                  0);
    }
    struct Case {
        QString typed;
        std::string name;  // stored afterwards
    };
    const std::vector<Case> cases = {{QString(), stored}, {QStringLiteral("   "), stored}, {"Jump", "Jump"}};
    for (const Case& c : cases) {
        // Setting the item's text starts the rename. Afterwards the item shows the stored name
        // again, so a blank edit is reverted in the list too.
        page->MacroList().currentItem()->setText(c.typed);
        EXPECT_EQ(Db().GetMacro(id)->name, c.name) << c.typed.toStdString();
        EXPECT_EQ(page->MacroList().currentItem()->text().toStdString(), c.name);
        EXPECT_EQ(page->SelectedMacro(), id);
    }
    EXPECT_EQ(Db().GetBinding(profile, 3)->macro_desc, "Jump");
    EXPECT_EQ(Db().GetBinding(other_profile, 3)->macro_desc, stored);
}

// With two macros, deleting the second one, which is selected, moves the selection to the first,
// the macro above it.
TEST_F(MacrosPageTest, DeleteSelectsThePreviousMacro) {
    const int first = NewMacro();
    const int second = NewMacro();
    page->DeleteButton().click();
    EXPECT_FALSE(Db().GetMacro(second).has_value());
    EXPECT_EQ(page->SelectedMacro(), first);
}

// Key A pressed at 1000 ms and released 120 ms later, stopped 80 ms after:
// press, 120 ms, release and the closing 80 ms, saved and sent to a button
// that plays the macro.
TEST_F(MacrosPageTest, RecordingKeepsTheDelaysAndReachesTheMouse) {
    const int id = NewMacro();
    store::ButtonBinding binding{.key_code = 3,
                                 .macro_type = static_cast<int>(pages::buttons::family::kMacro),
                                 .macro_value = id,
                                 .macro_desc = Db().GetMacro(id)->name};
    // Button 3 is bound before recording, so stopping the recording alone brings the new records
    // to the mouse.
    ASSERT_TRUE(Controller().Actions().SetButtonBinding(binding));
    Record(1);
    EXPECT_EQ(page->RecordButton().text(), run.Window().Texts().Text(359));
    // While recording, every control that could change the macro, its settings or its record list
    // is disabled.
    for (QWidget* other :
         std::initializer_list<QWidget*>{&page->MacroList(), &page->NewButton(), &page->InsertButton(),
                                         &page->DelayRadio(0), &page->PlayTimes(), &page->RecordList()}) {
        EXPECT_FALSE(other->isEnabled()) << other->accessibleName().toStdString();
    }
    KeyA(QEvent::KeyPress, 1000);
    KeyA(QEvent::KeyRelease, 1120);
    // Stopping at 1200 gives the closing delay: 1200 − 1120 = 80 ms after the release.
    now = 1200;
    page->RecordButton().click();
    EXPECT_FALSE(page->Recording());
    EXPECT_TRUE(page->MacroList().isEnabled());
    EXPECT_EQ(page->RecordButton().text(), run.Window().Texts().Text(358));

    // The press at 1000 and release at 1120 give the 120 ms gap between them, so four records are
    // stored in total.
    const std::vector<std::pair<int, int>> expected = {
        {kPress, kKeyA}, {kDelay, 120}, {kRelease, kKeyA}, {kDelay, 80}};
    EXPECT_EQ(StoredShape(), expected);
    EXPECT_EQ(page->RecordList().rowCount(), 4);
    // Settle lets the new records reach the simulated mouse before its state is read.
    ASSERT_TRUE(run.Settle());
    // Usage 0x04 (A): the press carries the 120 ms, the release the 80 ms.
    const std::vector<uint8_t> sent = {0x30, 120, 0x00, 0x04, 0xB0, 80, 0x00, 0x04};
    EXPECT_EQ(run.Mouse().State().macros.at(3), sent);
}

// The same macro made on the command line (`macro new` with event words,
// bound with `button set`) reaches a mouse byte for byte as the recorded one.
TEST_F(MacrosPageTest, RecordedMacroMatchesTheCommandLine) {
    // In this test the binding comes after recording. Both sides then compare the bytes of slot 3
    // and the payload of command 0x09, so the setting that points at the macro matches as well.
    const int id = NewMacro();
    Record(1);
    KeyA(QEvent::KeyPress, 1000);
    KeyA(QEvent::KeyRelease, 1120);
    now = 1200;
    page->RecordButton().click();
    ASSERT_TRUE(Controller().Actions().SetButtonBinding(
        {.key_code = 3,
         .macro_type = static_cast<int>(pages::buttons::family::kMacro),
         .macro_value = id,
         .macro_desc = Db().GetMacro(id)->name}));
    ASSERT_TRUE(run.Settle());

    const auto by_command_line = MouseAfterCommandLine(
        {{"macro", "new", "Recorded", "+a", "t120", "-a", "t80"}, {"button", "set", "3", "macro", "1"}});
    ASSERT_TRUE(by_command_line.has_value());
    ASSERT_EQ(by_command_line->macros.count(3), 1u);
    EXPECT_EQ(run.Mouse().State().macros.at(3), by_command_line->macros.at(3));
    EXPECT_EQ(run.Mouse().State().PayloadOf(0x09), by_command_line->PayloadOf(0x09));
}

TEST_F(MacrosPageTest, RecordingWithoutAMacroOnlyAsks) {
    // Deletes until nothing is selected, so the Record button has no macro to write into.
    while (page->SelectedMacro() != 0) {
        page->DeleteButton().click();
    }
    page->RecordButton().click();
    EXPECT_FALSE(page->Recording());
    EXPECT_EQ(asked, (std::vector<Asked>{{358, 387}}));
}

// A 40000 ms gap, from 1000 to 41000, is stored as 31000, while the 10 ms closing gap is kept as
// it is.
TEST_F(MacrosPageTest, LongPauseIsCapped) {
    NewMacro();
    Record(1);
    KeyA(QEvent::KeyPress, 1000);
    KeyA(QEvent::KeyRelease, 41000);
    now = 41010;
    // StopRecording ends the recording directly instead of through the button.
    page->StopRecording();
    const std::vector<std::pair<int, int>> expected = {
        {kPress, kKeyA}, {kDelay, 31000}, {kRelease, kKeyA}, {kDelay, 10}};
    EXPECT_EQ(StoredShape(), expected);
}

// In mode 0 each key event becomes one record. The 30th event ends recording and raises one
// prompt, and events after that are not stored.
TEST_F(MacrosPageTest, TheThirtiethEventStopsRecording) {
    NewMacro();
    Record(0);
    for (int event = 0; event < 30; ++event) {
        ASSERT_TRUE(page->Recording()) << event;
        KeyA(event % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease, 1000 + event);
    }
    EXPECT_FALSE(page->Recording());
    EXPECT_EQ(asked, (std::vector<Asked>{{355, 386}}));
    EXPECT_EQ(Stored().size(), 30u);
    KeyA(QEvent::KeyPress, 2000);  // after the stop nothing more is taken
    EXPECT_EQ(Stored().size(), 30u);
}

// Four events with no delays give rows 0 to 3: press, release, press, release. Inserting a left
// button after row 2 puts down, 10 ms, up and 10 ms at rows 3 to 6, and the last release moves to
// row 7, eight records in all.
TEST_F(MacrosPageTest, InsertedButtonGoesAfterTheSelectionAndEditsAsAPair) {
    NewMacro();
    Record(0);
    KeyA(QEvent::KeyPress, 0);
    KeyA(QEvent::KeyRelease, 0);
    KeyA(QEvent::KeyPress, 0);
    KeyA(QEvent::KeyRelease, 0);
    page->StopRecording();
    SelectRecord(2);
    page->InsertRecords(ui::MacrosPage::Insert::kLeftButton);
    std::vector<store::MacroRecord> records = Stored();
    ASSERT_EQ(records.size(), 8u);
    const std::vector<std::tuple<int, int, std::string>> inserted = {
        {4, 1, "\xE2\x86\x93  LB"}, {1, 10, "10 ms"}, {5, 1, "\xE2\x86\x91  LB"}, {1, 10, "10 ms"}};
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        EXPECT_EQ(std::tuple(records[3 + i].type, records[3 + i].value, records[3 + i].desc), inserted[i])
            << i;
    }
    // The down and up records of the inserted pair share their delay_time.
    EXPECT_EQ(records[3].delay_time, records[5].delay_time);

    SelectRecord(3);
    ASSERT_TRUE(page->ButtonEditor().isVisibleTo(page.get()));
    // The entry whose data is 2 is chosen. Activating it rewrites both the down record at row 3
    // and its matching up record at row 5, not just the selected row.
    const int rb = page->ButtonEditor().findData(2);
    page->ButtonEditor().setCurrentIndex(rb);
    emit page->ButtonEditor().activated(rb);
    records = Stored();
    EXPECT_EQ(std::tuple(records[3].value, records[3].desc), std::tuple(2, std::string("\xE2\x86\x93  RB")));
    EXPECT_EQ(std::tuple(records[5].value, records[5].desc), std::tuple(2, std::string("\xE2\x86\x91  RB")));

    // Up, down and delete keep the selection on the record.
    page->UpButton().click();
    // Up swaps the down record at row 3 with the press above it and keeps it selected at row 2;
    // Down then moves it back to row 3.
    EXPECT_EQ(Stored()[2].type, 4);
    EXPECT_EQ(page->RecordList().currentRow(), 2);
    page->DownButton().click();
    EXPECT_EQ(Stored()[3].type, 4);
    page->DeleteRecordButton().click();
    EXPECT_EQ(Stored().size(), 7u);
    page->ClearButton().click();
    EXPECT_TRUE(Stored().empty());
}

TEST_F(MacrosPageTest, TheListRefusesInsertsWhenFull) {
    const int id = NewMacro();
    // 200 delay records fill the list; the insert that follows prompts once and stores nothing.
    std::vector<store::MacroRecord> full(200, store::MacroRecord{.type = kDelay, .value = 5, .desc = "5 ms"});
    ASSERT_TRUE(Controller().Actions().SetMacroRecords(id, full));
    page->Refresh();
    page->InsertRecords(ui::MacrosPage::Insert::kDelay);
    EXPECT_EQ(asked, (std::vector<Asked>{{368, 386}}));
    EXPECT_EQ(Stored().size(), 200u);
}

// Delay records are clamped to 1..10000, and empty text counts as 1: "0" gives 1, "20000" gives
// 10000. After each commit the editor shows the stored value.
TEST_F(MacrosPageTest, TypedValuesAreBounded) {
    const int id = NewMacro();
    page->InsertRecords(ui::MacrosPage::Insert::kDelay);
    const std::vector<std::pair<QString, int>> delays = {{"0", 1}, {"20000", 10000}, {"250", 250}, {"", 1}};
    for (const auto& [typed, stored] : delays) {
        SelectRecord(0);
        Commit(page->DelayEditor(), typed);
        EXPECT_EQ(Stored().at(0).value, stored) << typed.toStdString();
        EXPECT_EQ(page->DelayEditor().text(), QString::number(stored));
    }

    // Delay mode 2 enables the fixed delay field; the stored delay_time reads 10 at that point.
    page->DelayRadio(2).click();
    EXPECT_TRUE(page->FixedDelay().isEnabled());
    EXPECT_EQ(Db().GetMacro(id)->delay_time, 10);
    page->PlayRadio(1).click();
    EXPECT_FALSE(page->PlayTimes().isEnabled());
    EXPECT_EQ(Db().GetMacro(id)->play_type, 1);
    page->PlayRadio(0).click();
    // The W1 is device type 101: counts up to 999.
    const std::vector<std::tuple<QLineEdit*, QString, int store::MacroEntry::*, int>> fields = {
        {&page->FixedDelay(), "0", &store::MacroEntry::delay_time, 1},
        {&page->FixedDelay(), "20000", &store::MacroEntry::delay_time, 10000},
        {&page->PlayTimes(), "500", &store::MacroEntry::play_times, 500},
        {&page->PlayTimes(), "5000", &store::MacroEntry::play_times, 999},
        {&page->PlayTimes(), "0", &store::MacroEntry::play_times, 1},
    };
    for (const auto& [field, typed, member, stored] : fields) {
        Commit(*field, typed);
        EXPECT_EQ(*Db().GetMacro(id).*member, stored) << typed.toStdString();
        EXPECT_EQ(field->text(), QString::number(stored));
    }
    const store::MacroEntry settings = *Db().GetMacro(id);
    // Both the play radio, back at 0, and delay mode 2 were stored with the macro.
    EXPECT_EQ(std::tuple(settings.play_type, settings.delay_type), std::tuple(0, 2));
}

// A single recorded press of A is retyped as B through the key editor. The press and release of B,
// then the focus-out that commits them, leave one press record with value 0x42.
TEST_F(MacrosPageTest, KeyEditorRetypesTheRecord) {
    NewMacro();
    Record(0);
    KeyA(QEvent::KeyPress, 0);
    page->StopRecording();
    SelectRecord(0);
    ASSERT_TRUE(page->KeyEditor().isVisibleTo(page.get()));
    // The native scan code uses the same offset of 8 as kScanA.
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 48 + 8, 0, 0, "b");
    QApplication::sendEvent(&page->KeyEditor(), &b);
    QKeyEvent b_up(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, 48 + 8, 0, 0, "");
    QApplication::sendEvent(&page->KeyEditor(), &b_up);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&page->KeyEditor(), &out);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(std::tuple(Stored()[0].type, Stored()[0].value, Stored()[0].desc),
              std::tuple(kPress, 0x42, std::string("\xE2\x86\x93  B")));
}

// Both file formats through the list's menu commands: the file chooser's
// path is written, and reading it back adds new macros with the same
// records while the selection stays.
TEST_F(MacrosPageTest, ExportAndImportBothFormats) {
    TempDir folder;
    const int id = NewMacro();
    // Inserting a right button into the empty macro gives the same four-record group: down, delay,
    // up, delay.
    page->InsertRecords(ui::MacrosPage::Insert::kRightButton);
    const std::vector<store::MacroRecord> records = Stored();
    ASSERT_EQ(records.size(), 4u);
    struct Case {
        ui::MacrosPage::FileCommand save;
        ui::MacrosPage::FileCommand load;
        const char* file;
    };
    const std::vector<Case> cases = {
        {ui::MacrosPage::FileCommand::kExportOne, ui::MacrosPage::FileCommand::kImportOne, "one.xml"},
        {ui::MacrosPage::FileCommand::kExportAll, ui::MacrosPage::FileCommand::kImportAll, "all.xml"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromStdString((folder / c.file).string());
        // The chooser returns the fixed path in the temporary folder, whatever the save or open
        // flag asks for.
        page->SetFileChooser([path](bool) { return path; });
        page->RunFileCommand(c.save);
        ASSERT_TRUE(std::filesystem::exists(path.toStdString())) << c.file;
        const std::size_t before = Db().ListMacros().size();
        page->RunFileCommand(c.load);
        const std::vector<store::MacroEntry> after = Db().ListMacros();
        // Importing one file adds one macro, while importing all adds as many as existed before,
        // doubling the count.
        ASSERT_EQ(after.size(), before + (c.save == ui::MacrosPage::FileCommand::kExportOne ? 1 : before))
            << c.file;
        EXPECT_EQ(page->MacroList().count(), static_cast<int>(after.size()));
        // Importing leaves the selection on the macro that was exported.
        EXPECT_EQ(page->SelectedMacro(), id);
        // The last listed macro is taken as the newest import and compared field by field with the
        // original records.
        std::vector<store::MacroRecord> imported = Db().ListMacroRecords(after.back().macro_id);
        ASSERT_EQ(imported.size(), records.size()) << c.file;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(
                std::tuple(imported[i].type, imported[i].value, imported[i].desc, imported[i].delay_time),
                std::tuple(records[i].type, records[i].value, records[i].desc, records[i].delay_time));
        }
    }
    // A cancelled dialog does nothing.
    const std::size_t count = Db().ListMacros().size();
    page->SetFileChooser([](bool) { return QString(); });
    page->RunFileCommand(ui::MacrosPage::FileCommand::kImportAll);
    EXPECT_EQ(Db().ListMacros().size(), count);
}

}  // namespace
}  // namespace mousedeck::test
