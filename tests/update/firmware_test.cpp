/*
 * Drives the firmware path against a simulated mouse. FirmwareUpdater reads the mouse and receiver
 * versions and checks a loopback server's version file, and FirmwareUpgrade downloads the zipped
 * image, flashes it into the simulated boot-loader and reports its progress. A RecordingObserver
 * records every call the routines make as text, with numbered texts shown as T551 and the like, so
 * each test compares the exact sequence of captions, buttons, steps and dialogs. The fixture
 * builds both routines on one observer and one FlashGuard, points the updater at /fw and serves
 * version 106; cases that need an untouched mouse make their own SimRig.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "recording_observer.h"
#include "sim/boot_loader.h"
#include "sim_rig.h"
#include "support/temp_home.h"
#include "update/firmware_reports.h"
#include "update/firmware_updater.h"
#include "update/firmware_upgrade.h"
#include "update/flash_guard.h"
#include "zip_maker.h"

namespace mousedeck::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::NumberedText;

// Every served image uses this exact entry name, its spaces included.
constexpr char kImageName[] = "firmware     -106.bin";  // five spaces

// A fixed, varying byte pattern, so a shifted or cut flash shows in the comparison; bytes wrap at
// 256, as i=0 giving 3, i=1 giving 10 and i=37 giving 262 - 256 = 6.
std::vector<uint8_t> Image(std::size_t size) {
    std::vector<uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return image;
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Short timeouts keep the 404 and failure cases quick.
HttpOptions QuickHttp() {
    HttpOptions options;
    options.connect_timeout = 2s;
    options.stall_timeout = 300ms;
    return options;
}

// Pauses cut to 1 ms so that flashing does not sleep in the tests.
UpgradeTiming QuickUpgrade() {
    UpgradeTiming timing;
    timing.flash.first_reports_pause = 1ms;
    timing.dialog_close_pause = 1ms;
    return timing;
}

// The mouse, a firmware server and the update routines of one main window.
class FirmwareTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the observer, temp data folder and guard exist
    // before the updater and upgrade that take them.
    FirmwareTest()
        : updater(observer, NumberedText, QuickHttp()),
          upgrade(observer, NumberedText, QuickHttp(), UpdateFolder(data.path()), guard, QuickUpgrade()) {
        updater.SetFirmwareAddress(server.Url("/fw"));
        // The server's latest release, one above the simulated mouse's own 105.
        server.Serve("/fw/mouse/version", "106\n");
    }

    // Serves firmware-106.zip holding `entries`.
    void ServeArchive(const std::vector<test::ZipEntry>& entries) {
        const fs::path scratch = data / "scratch.zip";
        ASSERT_TRUE(test::WriteZip(scratch, entries));
        // The archive is served under this exact path, doubled slashes included; the scratch file
        // is removed once its bytes are read.
        server.Serve("/fw//mouse//firmware-106.zip", mousedeck::test::ReadFile(scratch));
        fs::remove(scratch);
    }
    void ServeImage(const std::vector<uint8_t>& image) { ServeArchive({{kImageName, Text(image)}}); }

    std::vector<std::string> Steps() const { return observer.EventsStartingWith("Step("); }
    fs::path TempFolder() const { return data.path() / "temp"; }

    test::LoopbackServer server;
    mousedeck::test::TempDir data;
    test::SimRig rig;
    test::RecordingObserver observer;
    FlashGuard guard;
    FirmwareUpdater updater;
    FirmwareUpgrade upgrade;
};

// Over the cable, both captions first show their plain titles; then the mouse caption gains v1.05,
// the firmware button is on and the receiver button stays off.
TEST_F(FirmwareTest, VersionsThroughTheCable) {
    updater.ShowVersions(*rig.manager);
    EXPECT_EQ(updater.MouseVersion(), "105");
    EXPECT_EQ(observer.Events(),
              (std::vector<std::string>{"MouseCaption(T551)", "ReceiverCaption(T552)", "MouseStatus()",
                                        "ReceiverStatus()", "MouseCaption(T551: v1.05)", "MouseStatus(T580)",
                                        "FirmwareButton(on)", "ReceiverButton(off)"}));
}

// Only the receiver: its own version is shown and the firmware button is
// off, but the check still compares the mouse's version (from command 0x20)
// and the upgrade reaches the boot-loader through the receiver's ids.
TEST_F(FirmwareTest, ThroughTheReceiverOnly) {
    rig.mouse.PlugCable(false);
    rig.Open();
    // The mouse version is set beforehand, as the 0x20 read would set it; ShowVersions over the
    // receiver alone must leave it as it is.
    updater.SetMouseVersion("104");
    updater.ShowVersions(*rig.manager);
    EXPECT_EQ(updater.ReceiverVersion(), "102");
    EXPECT_EQ(updater.MouseVersion(), "104") << "left as the 0x20 read set it";
    EXPECT_EQ(observer.EventsStartingWith("ReceiverCaption("),
              (std::vector<std::string>{"ReceiverCaption(T552)", "ReceiverCaption(T551: v1.02)"}));
    EXPECT_EQ(observer.EventsStartingWith("FirmwareButton("),
              (std::vector<std::string>{"FirmwareButton(off)"}));
    EXPECT_EQ(observer.EventsStartingWith("ReceiverButton("),
              (std::vector<std::string>{"ReceiverButton(on)"}));

    // The served 106 is above the 104 set here, so the newer release is offered.
    updater.Check();
    EXPECT_EQ(observer.EventsStartingWith("OfferFirmware("),
              (std::vector<std::string>{"OfferFirmware(106)"}));

    const std::vector<uint8_t> image = Image(100);
    ServeImage(image);
    upgrade.Run(*rig.manager, updater.FirmwareAddress(), updater.LatestVersion());
    const auto flashed = rig.mouse.LastFlashedImage();
    ASSERT_TRUE(flashed);
    // Only the first 100 bytes are compared, since the flashed image is padded past the served
    // size.
    EXPECT_EQ(std::vector<uint8_t>(flashed->begin(), flashed->begin() + 100), image);
}

TEST_F(FirmwareTest, CheckAnswers) {
    struct Case {
        const char* answer;  // nullptr: no version file on the server
        const char* mouse;
        UpdateState state;
        const char* latest;
        std::vector<std::string> events;
    };
    // Versions compare as hexadecimal, so 10B is after 10A and 109 is not; an equal or older
    // version is up to date and a trailing CR LF is ignored. The status puts a dot before the last
    // two characters, as 123456789 giving v1234567.89. A ten-character answer, a 404 and an
    // unknown mouse version all leave the state unchecked and report nothing, though the last
    // still keeps 106 as the latest.
    const Case cases[] = {
        {"106",
         "105",
         UpdateState::kNewer,
         "106",
         {"MouseStatus(T582: v1.06)", "FirmwareButton(on)", "OfferFirmware(106)"}},
        {"1.06",
         "105",
         UpdateState::kNewer,
         "1.06",  // a different number of parts counts as newer
         {"MouseStatus(T582: v1.06)", "FirmwareButton(on)", "OfferFirmware(1.06)"}},
        {"105\r\n", "105", UpdateState::kUpToDate, "105", {"MouseStatus(T580)", "FirmwareButton(off)"}},
        {"104", "105", UpdateState::kUpToDate, "104", {"MouseStatus(T580)", "FirmwareButton(off)"}},
        {"10B",
         "10A",
         UpdateState::kNewer,
         "10B",  // release 0x10B after 0x10A
         {"MouseStatus(T582: v1.0B)", "FirmwareButton(on)", "OfferFirmware(10B)"}},
        {"1FF",
         "10A",
         UpdateState::kNewer,
         "1FF",
         {"MouseStatus(T582: v1.FF)", "FirmwareButton(on)", "OfferFirmware(1FF)"}},
        {"109", "10A", UpdateState::kUpToDate, "109", {"MouseStatus(T580)", "FirmwareButton(off)"}},
        {"123456789",
         "105",
         UpdateState::kNewer,
         "123456789",
         {"MouseStatus(T582: v1234567.89)", "FirmwareButton(on)", "OfferFirmware(123456789)"}},
        {"1234567890", "105", UpdateState::kUnchecked, "", {}},  // 10 characters: no version
        {nullptr, "105", UpdateState::kUnchecked, "", {}},       // 404
        {"106", "", UpdateState::kUnchecked, "106", {}},         // the mouse's version unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "(404)");
        // A fresh updater for each case, so no state or latest version carries over; the shared
        // observer is cleared just before the check.
        FirmwareUpdater fresh(observer, NumberedText, QuickHttp());
        // The server has nothing under /none, so that case gets a 404.
        fresh.SetFirmwareAddress(server.Url(c.answer ? "/case" : "/none"));
        if (c.answer) {
            server.Serve("/case/mouse/version", c.answer);
        }
        fresh.SetMouseVersion(c.mouse);
        observer.Clear();
        fresh.Check();
        EXPECT_EQ(fresh.State(), c.state);
        EXPECT_EQ(fresh.LatestVersion(), c.latest);
        EXPECT_EQ(observer.Events(), c.events);
    }
}

TEST_F(FirmwareTest, ButtonsAndPrompt) {
    int checks = 0;
    // With an address set, pressing the firmware button runs the check callback once.
    updater.PressFirmwareButton([&] { ++checks; });
    EXPECT_EQ(checks, 1);
    updater.SetFirmwareAddress("");
    updater.PressFirmwareButton([&] { ++checks; });
    updater.PressReceiverButton();
    EXPECT_EQ(checks, 1) << "no address, nothing to check";
    // Without an address neither button checks; each shows a notice with its own title and the
    // T580 text instead.
    EXPECT_EQ(observer.Events(), (std::vector<std::string>{"Notice(T551|T580)", "Notice(T552|T580)"}));

    updater.SetFirmwareAddress(server.Url("/fw"));
    updater.SetMouseVersion("105");
    updater.Check();
    // Prompt returns the observer's answer; only on consent does it run the upgrade callback and
    // open the firmware dialog.
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        observer.Clear();
        observer.consent = consent;
        int upgrades = 0;
        EXPECT_EQ(updater.Prompt([&] { ++upgrades; }), consent);
        EXPECT_EQ(upgrades, consent ? 1 : 0);
        std::vector<std::string> expected = {"Ask(T551|T582:v1.06, T583)"};
        if (consent) {
            expected.push_back("OpenFirmwareDialog()");
        }
        EXPECT_EQ(observer.Events(), expected);
    }
}

// From the server's version text to the mouse's boot-loader: the simulated
// loader checks every sequence number and CRC and keeps what it received.
TEST_F(FirmwareTest, FlashesTheImageIntoTheBootLoader) {
    struct Case {
        std::size_t size;
        std::vector<int> transfer_steps;
    };
    // The image goes in 48-byte data reports, and report k of n shows step 10 + 90*k/n, so three
    // full reports give 40, 70 and 100. A trailing one-byte report, or a lone partial report,
    // shows no step.
    const Case cases[] = {
        {48 * 3, {40, 70, 100}},
        {48 * 3 + 1, {40, 70, 100}},  // the last, one-byte report shows no step
        {20, {}},                     // one partial report only
        {48 * 50, {}},                // filled in below
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.size);
        // For 50 reports the steps use integer division, as k=1 giving 10 + 90/50 = 11 and k=50
        // giving 100.
        if (c.size == 48 * 50) {
            for (int k = 1; k <= 50; ++k) {
                c.transfer_steps.push_back(10 + 90 * k / 50);
            }
        }
        test::SimRig fresh_rig;
        observer.Clear();
        const std::vector<uint8_t> image = Image(c.size);
        ServeImage(image);

        updater.ShowVersions(*fresh_rig.manager);
        updater.Check();
        ASSERT_EQ(updater.State(), UpdateState::kNewer);
        upgrade.Run(*fresh_rig.manager, updater.FirmwareAddress(), updater.LatestVersion());

        EXPECT_EQ(fresh_rig.mouse.BootLoaderStatus(), sim::kBootOk);
        const auto flashed = fresh_rig.mouse.LastFlashedImage();
        ASSERT_TRUE(flashed);
        // The loader keeps whole 16-byte blocks and fills the padding with 0xFF, so 145 bytes
        // become 160.
        ASSERT_EQ(flashed->size(), (c.size + 15) / 16 * 16);
        EXPECT_EQ(std::vector<uint8_t>(flashed->begin(), flashed->begin() + static_cast<long>(c.size)),
                  image);
        EXPECT_EQ(std::vector<uint8_t>(flashed->begin() + static_cast<long>(c.size), flashed->end()),
                  std::vector<uint8_t>(flashed->size() - c.size, 0xFF));
        EXPECT_EQ(fresh_rig.mouse.State().firmware, 0x0106) << "the mouse took on its next release";

        // Every successful run shows these three steps before the transfer and the 100% step after
        // it.
        std::vector<std::string> steps = {"Step(5|T590: 5%)", "Step(7|T591: 7%)", "Step(10|T591: 10%)"};
        for (const int p : c.transfer_steps) {
            steps.push_back("Step(" + std::to_string(p) + "|T592: " + std::to_string(p) + "%)");
        }
        steps.push_back("Step(100|T593: 100%)");
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(observer.Events().back(), "CloseFirmwareDialog()");
        EXPECT_TRUE(fs::is_empty(TempFolder())) << "archive and image are deleted";
    }
}

TEST_F(FirmwareTest, DownloadFailuresEndEarly) {
    struct Case {
        const char* name;
        std::vector<test::ZipEntry> archive;  // empty: none on the server (404)
        std::vector<std::string> steps;
    };
    // A missing archive stops after the 5% step, and an archive without a usable image stops after
    // 7%; either way the dialog closes and nothing is flashed.
    const Case cases[] = {
        {"no archive", {}, {"Step(5|T590: 5%)"}},
        {"no image in it", {{"readme.txt", "x"}}, {"Step(5|T590: 5%)", "Step(7|T591: 7%)"}},
        {"empty image", {{kImageName, ""}}, {"Step(5|T590: 5%)", "Step(7|T591: 7%)"}},
        {"image too long",
         {{kImageName, std::string(kMaxImageBytes + 1, 'x')}},
         {"Step(5|T590: 5%)", "Step(7|T591: 7%)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimRig fresh_rig;
        observer.Clear();
        if (!c.archive.empty()) {
            ServeArchive(c.archive);  // the first case runs before anything is served: 404
        }
        upgrade.Run(*fresh_rig.manager, server.Url("/fw"), "106");
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(observer.Events().back(), "CloseFirmwareDialog()");
        EXPECT_FALSE(fresh_rig.mouse.LastFlashedImage());
    }
}

TEST_F(FirmwareTest, DeviceFailures) {
    const std::vector<uint8_t> image = Image(48 * 4);
    struct Case {
        const char* name;
        std::function<void(test::SimRig&)> prepare;
        FlashOutcome outcome;
        std::vector<int> transfer_steps;
    };
    // Flash is called directly, so the steps begin with the transfer; each failure still ends with
    // the 100% step, and the mouse keeps release 0x0105.
    const Case cases[] = {
        {"no boot-loader interface",
         [](test::SimRig& r) {
             r.mouse.PlugCable(false);
             r.mouse.PlugReceiver(false);
             r.Open();
         },
         FlashOutcome::kNoBootLoader,
         {}},
        {"begin report refused",
         [](test::SimRig& r) {
             r.mouse.AddFault({sim::FaultKind::kWriteFailure, 0, sim::FaultTarget::kBootLoader});
         },
         FlashOutcome::kBeginFailed,
         {}},
        // Begin, data 0, data 1 go through; the cable is gone from then on.
        {"data report failed",
         [](test::SimRig& r) {
             // The fault hits the fourth boot-loader write; with four reports, data 0 and 1 show
             // 10 + 90*1/4 = 32 and 10 + 90*2/4 = 55.
             r.mouse.AddFault({sim::FaultKind::kUnplug, 3, sim::FaultTarget::kBootLoader});
         },
         FlashOutcome::kTransferFailed,
         {32, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimRig fresh_rig;
        c.prepare(fresh_rig);
        observer.Clear();
        EXPECT_EQ(upgrade.Flash(*fresh_rig.manager, image), c.outcome);
        std::vector<std::string> steps;
        for (const int p : c.transfer_steps) {
            steps.push_back("Step(" + std::to_string(p) + "|T592: " + std::to_string(p) + "%)");
        }
        steps.push_back("Step(100|T593: 100%)");
        EXPECT_EQ(Steps(), steps);
        EXPECT_FALSE(fresh_rig.mouse.LastFlashedImage());
        EXPECT_EQ(fresh_rig.mouse.State().firmware, 0x0105);
    }
}

TEST_F(FirmwareTest, OversizedImageIsNeverSent) {
    // One byte over the limit is refused before the boot-loader is touched, so its status stays
    // OK.
    const std::vector<uint8_t> image(kMaxImageBytes + 1, 0x11);
    EXPECT_EQ(upgrade.Flash(*rig.manager, image), FlashOutcome::kImageRefused);
    EXPECT_EQ(rig.mouse.BootLoaderStatus(), sim::kBootOk);
    EXPECT_FALSE(rig.mouse.LastFlashedImage());
}

// The exit path can tell a flash is running: the guard is held for the
// transfer (its steps) and released before the final step.
TEST_F(FirmwareTest, GuardIsHeldWhileFlashing) {
    // Records each step together with whether the guard is running at that moment.
    class GuardWatcher : public test::RecordingObserver {
    public:
        explicit GuardWatcher(const FlashGuard& g) : guard(g) {}
        void ShowFirmwareStep(int percent, const std::string& /*status*/) override {
            Add(std::to_string(percent) + (guard.Running() ? ":held" : ":free"));
        }
        const FlashGuard& guard;
    } watcher(guard);
    FirmwareUpgrade watched(watcher, NumberedText, QuickHttp(), UpdateFolder(data.path()), guard,
                            QuickUpgrade());
    EXPECT_EQ(watched.Flash(*rig.manager, Image(48 * 2)), FlashOutcome::kDone);
    // Two reports give 55 and then 100 while the guard is held; the final 100% step comes after it
    // is released.
    EXPECT_EQ(watcher.Events(), (std::vector<std::string>{"55:held", "100:held", "100:free"}));
    EXPECT_FALSE(guard.Running());
}

}  // namespace
}  // namespace mousedeck::update
