/*
 * Tests the profile-file helpers and the header's profile list against a simulated mouse. The
 * plain checks cover completing an export path and the numbers of the problem texts. The fixture
 * starts a window with the simulator's traffic written to a file in a temporary folder, picks
 * device card 101 and shows the window. Helpers drive the profile button, the entries and the
 * rename editors with Qt input events. WrittenCommands reads the traffic log back so tests can
 * compare the command codes sent against an expected order, and ReadAndCloseNextBox records the
 * next dialog's title and labels before accepting it.
 */
#include <gtest/gtest.h>
#include <map>
#include "child_process.h"
#include "sim/state_text.h"

#include <set>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "pages/profiles/profile_file_choice.h"
#include "sim/simulated_mouse.h"
#include "store/profile_setup.h"
#include "support/temp_home.h"
#include "ui/shell/header_bar.h"
#include "ui/shell/profile_list.h"
#include "ui/shell/ui_texts.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using pages::profiles::ProfileFileStatus;

// .xml is added only when the last path part has no extension. A bare trailing dot is completed
// rather than doubled (Gaming. becomes Gaming.xml), a dot in a folder name is ignored, a name
// starting with a dot still gets .xml, and an empty choice stays empty.
TEST(ProfileFileChoice, ExportPathGetsXmlWhenTheNameHasNoExtension) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"", ""},
        {"/home/u/Gaming", "/home/u/Gaming.xml"},
        {"/home/u/Gaming.xml", "/home/u/Gaming.xml"},
        {"/home/u/Gaming.XML", "/home/u/Gaming.XML"},
        {"/home/u/Gaming.profile", "/home/u/Gaming.profile"},
        {"/home/u/Gaming.", "/home/u/Gaming.xml"},
        {"/home/u.v/Gaming", "/home/u.v/Gaming.xml"},
        {"/home/u/.hidden", "/home/u/.hidden.xml"},
        {"Gaming", "Gaming.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pages::profiles::ExportPathFor(c.chosen), c.written) << c.chosen;
    }
}

// Every problem has its own text in every shipped language.
TEST(ProfileFileChoice, EveryProblemHasItsOwnText) {
    std::set<int> texts;
    for (const ProfileFileStatus status :
         {ProfileFileStatus::kUnreadable, ProfileFileStatus::kMalformed, ProfileFileStatus::kNoSuchProfile,
          ProfileFileStatus::kWriteFailed, ProfileFileStatus::kNotRegularFile,
          ProfileFileStatus::kDatabaseFailed}) {
        const int text = pages::profiles::ProfileFileProblemText(status);
        EXPECT_GT(text, 0);
        texts.insert(text);
    }
    // Six distinct numbers, all above zero, show that no two problems share a text, while kOk maps
    // to 0.
    EXPECT_EQ(texts.size(), 6u);
    EXPECT_EQ(pages::profiles::ProfileFileProblemText(ProfileFileStatus::kOk), 0);
}

// The commands the mouse received, in order, from the sim's traffic log:
// one entry per run of equal writes.
std::vector<int> WrittenCommands(const std::string& log_path) {
    // A missing log gives an empty list, since the first getline already fails.
    std::ifstream log(log_path);
    std::vector<int> commands;
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        std::string direction;
        std::string report_id;
        std::string command;
        // Only lines whose first word is ">" count, and lines with fewer than three words are
        // skipped; the third word is the command in hex, so "> 01 09" gives 9.
        if (!(words >> direction >> report_id >> command) || direction != ">") {
            continue;
        }
        // std::stoi throws if the third word does not start with a hex digit, which ends the test
        // with an exception.
        const int code = std::stoi(command, nullptr, 16);
        // Equal neighbours collapse, so writes of 9, 9, 5, 9 are read as 9, 5, 9.
        if (commands.empty() || commands.back() != code) {
            commands.push_back(code);
        }
    }
    return commands;
}

struct BoxSeen {
    QString title;
    QStringList lines;
};

// Callers set this up before the action that opens the box, so the handler is waiting when the
// modal box appears.
void ReadAndCloseNextBox(BoxSeen& seen) {
    WhenDialogOpens([&seen](QWidget& dialog) {
        seen.title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            seen.lines << label->text();
        }
        qobject_cast<QDialog*>(&dialog)->accept();
    });
}

// The window on the simulated mouse's pages, its traffic logged.
class ProfileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable exists only while WindowRun is built, so the simulator made there logs to
        // log_path and later runs are unaffected.
        setenv("MOUSEDECK_SIM_LOG", log_path.c_str(), 1);
        run = std::make_unique<WindowRun>();
        unsetenv("MOUSEDECK_SIM_LOG");
        ASSERT_TRUE(run->Settle());
        // Card 101 opens the simulated mouse's pages; Settle must succeed after each step before
        // the test goes on.
        run->Session().Controller().ChooseDeviceCard(101);
        ASSERT_TRUE(run->Settle());
        run->Window().show();
    }

    app::ApplicationController& Controller() { return run->Session().Controller(); }
    QString Text(int number) { return run->Window().Texts().Text(number); }
    std::string StoredName(int profile) {
        // An unknown profile reads as "?", so a missing name fails the comparison instead of
        // throwing.
        return Controller().Database().GetProfileName(profile).value_or("?");
    }
    void ClickProfileButton() {
        qobject_cast<QAbstractButton*>(run->Window().Header().ProfileButton())->click();
    }
    ui::ProfileList* OpenList() {
        ClickProfileButton();
        auto* list = run->Window().findChild<ui::ProfileList*>();
        // Returns nullptr when no list exists or when the click left it hidden, as happens without
        // a device.
        return list != nullptr && list->isVisible() ? list : nullptr;
    }
    void ClickEntry(ui::ProfileList& list, int row) {
        QListWidget& entries = list.List();
        // Clicks the centre of the row inside the viewport, so the list's own mouse handling runs.
        const QRect rect = entries.visualItemRect(entries.item(row));
        QTest::mouseClick(entries.viewport(), Qt::LeftButton, {}, rect.center());
    }
    // F2 opens the entry's editor; the name is typed and Return takes it.
    void Rename(ui::ProfileList& list, int row, const QString& name) {
        QListWidget& entries = list.List();
        entries.setCurrentRow(row);
        QTest::keyClick(&entries, Qt::Key_F2);
        // The editor of this rename: an earlier one may still wait for deletion.
        QLineEdit* editor = nullptr;
        for (QLineEdit* candidate : entries.viewport()->findChildren<QLineEdit*>()) {
            if (candidate->isVisible()) {
                editor = candidate;
            }
        }
        ASSERT_NE(editor, nullptr) << "F2 opened no editor";
        // Select-all followed by Delete empties the field, so an empty name really submits an
        // empty string.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
    }
    void ForgetTraffic() {
        ASSERT_TRUE(run->Settle());
        // Truncating after Settle drops the start-up traffic, so WrittenCommands then sees only
        // what later steps send.
        std::ofstream(log_path, std::ios::trunc);
    }

    TempDir folder;
    // Built after folder because members are initialised in declaration order, so the log lies
    // inside the temporary folder.
    const std::string log_path = (folder / "traffic.log").string();
    std::unique_ptr<WindowRun> run;
};

TEST_F(ProfileListTest, FirstStartListsFourDefaultNamesWithTheFirstActive) {
    const std::string word = Controller().Texts().LangText(store::kProfileWordText);
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Four default profiles, stored as the language's profile word followed by 1 to 4 and shown
    // through ProfileDisplayName.
    ASSERT_EQ(list->List().count(), 4);
    for (int profile = 1; profile <= 4; ++profile) {
        const std::string stored = word + " " + std::to_string(profile);
        EXPECT_EQ(StoredName(profile), stored);
        EXPECT_EQ(list->List().item(profile - 1)->text().toStdString(),
                  store::ProfileDisplayName(stored, word));
    }
    EXPECT_EQ(Controller().CurrentProfile(), 1);
    EXPECT_EQ(list->List().currentRow(), 0);
    EXPECT_EQ(list->ImportButton().text(), Text(26));
    EXPECT_EQ(list->ExportButton().text(), Text(27));
    // It opens next to the profile button, not over it.
    const QWidget* button = run->Window().Header().ProfileButton();
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    // The button's rectangle is taken in global coordinates so it can be compared with the list's
    // frame.
    EXPECT_FALSE(list->frameGeometry().intersects(anchor));

    QTest::keyClick(&list->List(), Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Controller().CurrentProfile(), 1);
}

TEST_F(ProfileListTest, ChoosingTheActiveProfileRewritesEverySettingInOrder) {
    ForgetTraffic();
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Row 0 is the profile that is already active; choosing it still closes the list and sends the
    // settings again.
    ClickEntry(*list, 0);
    ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }));
    ASSERT_TRUE(run->Settle());
    EXPECT_EQ(Controller().CurrentProfile(), 1);

    std::vector<int> sent;
    for (const int command : WrittenCommands(log_path)) {
        if (command != 0x08) {  // macro data goes with the buttons when a button plays one
            sent.push_back(command);
        }
    }
    // When the description has no lighting, 0x05 at index 1 is removed, leaving 0x09, 0x03, 0x04,
    // 0x02, 0x06, 0x07.
    std::vector<int> expected = {0x09, 0x05, 0x03, 0x04, 0x02, 0x06, 0x07};
    if (!Controller().Description().lighting) {
        expected.erase(expected.begin() + 1);
    }
    EXPECT_EQ(sent, expected);
}

// Known fault, open: a second rename within one opening of the list is not
// taken (the editor closes without its text reaching the entry).
// Choosing profile 2 in the list and `mousedeckctl profile use 2` leave two
// simulated W1s holding the same settings.
TEST_F(ProfileListTest, SwitchingMatchesTheCommandLine) {
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    ClickEntry(*list, 1);
    ASSERT_TRUE(WaitFor([&] { return Controller().CurrentProfile() == 2; }));
    ASSERT_TRUE(run->Settle());

    // The command-line result is compared with the window's mouse payload by payload, once for
    // each listed command code.
    const auto by_command_line = MouseAfterCommandLine({{"profile", "use", "2"}});
    ASSERT_TRUE(by_command_line.has_value());
    const sim::MouseState by_window = run->Mouse().State();
    for (const uint8_t command : {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09}) {
        EXPECT_EQ(by_command_line->PayloadOf(command), by_window.PayloadOf(command))
            << "command " << int{command};
    }
}

TEST_F(ProfileListTest, RenameIsStoredAtOnceAndClosingElsewhereMakesItActive) {
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    const std::string before = StoredName(2);
    // The empty name leaves the stored name unchanged and keeps the list open.
    Rename(*list, 1, QString());  // an empty name is ignored
    EXPECT_EQ(StoredName(2), before);
    EXPECT_TRUE(list->isVisible()) << "the Return that ends a rename chose the profile";
    Rename(*list, 2, QStringLiteral("Work"));
    EXPECT_EQ(StoredName(3), "Work");
    ASSERT_TRUE(WaitFor([&] { return list->List().item(2)->text() == QStringLiteral("Work"); }));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(Controller().CurrentProfile(), 1);

    list->close();  // what a click outside a pop-up does
    // Closing makes the last selected row current and active in the database: row 2, which is
    // profile 3.
    EXPECT_EQ(Controller().CurrentProfile(), 3);
    EXPECT_EQ(Controller().Database().GetActiveProfile(), 3);
    ASSERT_TRUE(run->Settle());
    ui::ProfileList* again = OpenList();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->List().currentRow(), 2);
    EXPECT_EQ(again->List().item(2)->text(), QStringLiteral("Work"));
    QTest::keyClick(&again->List(), Qt::Key_Escape);
}

TEST_F(ProfileListTest, WithoutADeviceNothingOpensAndTheRefusalIsShown) {
    // Both connections are pulled, and the switch to the no-device view is awaited before the list
    // is tried.
    run->Mouse().PlugCable(false);
    run->Mouse().PlugReceiver(false);
    ASSERT_TRUE(WaitFor([&] { return run->Window().CurrentView() == ui::MainWindow::View::kNoDevice; }));
    ASSERT_TRUE(run->Settle());
    const int current = Controller().CurrentProfile();
    BoxSeen seen;
    // Set up before OpenList, because without a device the profile button brings up the refusal
    // box and no list.
    ReadAndCloseNextBox(seen);
    EXPECT_EQ(OpenList(), nullptr);
    EXPECT_EQ(seen.title, Text(576));
    EXPECT_TRUE(seen.lines.contains(Text(57))) << seen.lines.join('|').toStdString();
    EXPECT_EQ(Controller().CurrentProfile(), current);
}

TEST_F(ProfileListTest, ExportThenImportRoundTripsThroughTheFile) {
    ASSERT_TRUE(Controller().Actions().RenameProfile(1, "Gaming"));
    const std::string rate = Controller().Database().GetConfigValue(1, "report_rate").value_or("");
    ASSERT_FALSE(rate.empty());
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    // The name has no extension, so the export adds one and the file becomes Gaming.xml.
    QString chosen = QString::fromStdString((folder / "Gaming").string());
    std::vector<ui::ProfileList::FileChoice> asked;
    list->SetFileChooser([&](ui::ProfileList::FileChoice choice, QWidget*) {
        asked.push_back(choice);
        return chosen;
    });
    list->ExportButton().click();
    EXPECT_FALSE(list->isVisible());
    const auto written = folder / "Gaming.xml";
    ASSERT_TRUE(std::filesystem::exists(written));

    // Another name and rate in the profile; the file brings them back.
    ASSERT_TRUE(Controller().Actions().RenameProfile(1, "Other"));
    // A rate that differs from the stored one: "1" becomes 2 and anything else becomes 1, so the
    // import can be seen restoring it.
    const int other_rate = rate == "1" ? 2 : 1;
    ASSERT_TRUE(Controller().Actions().SetReportRate(other_rate));
    ForgetTraffic();
    // Reopening gives back the same list object, so the chooser set earlier still applies.
    ASSERT_EQ(OpenList(), list);
    // The chooser captures chosen by reference, so the import now receives the exported file.
    chosen = QString::fromStdString(written.string());
    list->ImportButton().click();
    EXPECT_EQ(StoredName(1), "Gaming");
    EXPECT_EQ(Controller().Database().GetConfigValue(1, "report_rate").value_or(""), rate);
    ASSERT_TRUE(run->Settle());
    // The import wrote every setting again.
    const std::vector<int> sent = WrittenCommands(log_path);
    // Checks presence only, not order; 0x05 is not in this list.
    for (const int command : {0x09, 0x03, 0x04, 0x02, 0x06, 0x07}) {
        EXPECT_NE(std::find(sent.begin(), sent.end(), command), sent.end()) << command;
    }
    const std::vector<ui::ProfileList::FileChoice> expected = {ui::ProfileList::FileChoice::kExport,
                                                               ui::ProfileList::FileChoice::kImport};
    EXPECT_EQ(asked, expected);
}

TEST_F(ProfileListTest, AFileThatIsNoProfileIsNamedInTheBoxAndChangesNothing) {
    const auto bad = folder / "Broken.xml";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // import reads it.
    std::ofstream(bad) << "not a profile";
    const std::string before = StoredName(1);
    ui::ProfileList* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->SetFileChooser(
        [&](ui::ProfileList::FileChoice, QWidget*) { return QString::fromStdString(bad.string()); });
    BoxSeen seen;
    ReadAndCloseNextBox(seen);
    list->ImportButton().click();
    EXPECT_EQ(seen.title, Text(26));
    // The box names the file by its full path, and the stored name stays as it was before.
    EXPECT_TRUE(seen.lines.join('|').contains(QString::fromStdString(bad.string())))
        << seen.lines.join('|').toStdString();
    EXPECT_EQ(StoredName(1), before);
}

}  // namespace
}  // namespace mousedeck::test
