/*
 * Tests how Qt key events become DecodedKey values through LinuxKeyDecoder, and how
 * KeyCaptureField uses that decoding. The virtual key depends on the native scan code, while the
 * name depends on the produced key. The field reports each press and release through keyCaptured
 * and skips auto-repeats. It shares the decoder's modifier state, which it clears when focus
 * leaves. Tab moves focus unless captured, and window shortcuts do not fire while the field has
 * focus.
 */
#include "ui/widgets/key_capture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace mousedeck::test {
namespace {

using pages::buttons::DecodedKey;
using pages::buttons::LinuxKeyDecoder;
using ui::KeyCaptureField;

// A key event as the X11 and Wayland platform plugins make it: the key code
// (input event code + 8) as the native scan code.
struct QtKey {
    QEvent::Type type;
    // Holds the input event code; EventOf adds 8 to it for the native scan code, so -8 gives a
    // scan code of 0.
    int evdev_code;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool auto_repeat = false;
};

QKeyEvent EventOf(const QtKey& key) {
    // The native virtual key and native modifiers are left 0, so only the scan code, Qt key,
    // modifiers and text carry information.
    return QKeyEvent(key.type, key.qt_key, key.modifiers, static_cast<quint32>(key.evdev_code + 8), 0, 0,
                     key.text, key.auto_repeat);
}

constexpr auto kPress = QEvent::KeyPress;
constexpr auto kRelease = QEvent::KeyRelease;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Sends the key to the field and returns what it reported.
std::vector<DecodedKey> Captured(KeyCaptureField& field, const QtKey& key) {
    std::vector<DecodedKey> captured;
    // sendEvent delivers synchronously, so every signal from this event lands before the
    // disconnect. Disconnecting keeps the lambda from later writing into a vector that no longer
    // exists.
    const auto connection = QObject::connect(&field, &KeyCaptureField::keyCaptured,
                                             [&](const DecodedKey& decoded) { captured.push_back(decoded); });
    QKeyEvent event = EventOf(key);
    QApplication::sendEvent(&field, &event);
    QObject::disconnect(connection);
    return captured;
}

TEST(KeyCapture, QtEventsDecode) {
    const struct {
        const char* what;
        QtKey key;
        DecodedKey decoded;
    } cases[] = {
        {"a", {kPress, 30, Qt::Key_A, kNone, "a"}, {2, false, 0x41, "A"}},
        {"Ctrl+a", {kPress, 30, Qt::Key_A, Qt::ControlModifier, "\x01"}, {2, false, 0x41, "A"}},
        {"Shift+1 keeps the unshifted name",
         {kPress, 2, Qt::Key_Exclam, Qt::ShiftModifier, "!"},
         {2, false, 0x31, "1"}},
        {"German z", {kPress, 21, Qt::Key_Z, kNone, "z"}, {2, false, 0x59, "Z"}},
        {"French a", {kPress, 16, Qt::Key_A, kNone, "a"}, {2, false, 0x51, "A"}},
        {"Cyrillic ef", {kPress, 30, 0x424, kNone, QString(QChar(0x444))}, {2, false, 0x41, "\xD0\xA4"}},
        {"keypad 8, Num Lock on",
         {kPress, 72, Qt::Key_8, Qt::KeypadModifier, "8"},
         {2, false, 0x68, "Num 8"}},
        {"keypad 8, Num Lock off", {kPress, 72, Qt::Key_Up, Qt::KeypadModifier, ""}, {2, false, 0x68, "Up"}},
        {"keypad decimal, Num Lock on",
         {kPress, 83, Qt::Key_Period, Qt::KeypadModifier, "."},
         {2, false, 0x6E, "Num Del"}},
        {"keypad Enter",
         {kPress, 96, Qt::Key_Enter, Qt::KeypadModifier, "\r"},
         {2, false, 0x6C, "Num Enter"}},
        {"main Enter", {kPress, 28, Qt::Key_Return, kNone, "\r"}, {2, false, 0x0D, "Enter"}},
        {"Page Up", {kPress, 104, Qt::Key_PageUp, kNone, ""}, {2, false, 0x21, "Page Up"}},
        {"Yen", {kPress, 124, Qt::Key_yen, kNone, QString(QChar(0xA5))}, {2, false, 0x89, "\xEF\xBF\xA5"}},
        {"right Ctrl up", {kRelease, 97, Qt::Key_Control, kNone, ""}, {2, true, 0xA3, "RCtrl"}},
    };
    // The a, Ctrl+a and Cyrillic cases share code 30 and virtual key 0x41, while French a on code
    // 16 gets 0x51, so the virtual key follows the code and not the Qt key or text. The name
    // follows the produced key: the unshifted one for Shift+1, and Num 8 or Up for keypad 8
    // depending on Num Lock.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh decoder, so no modifier state carries over.
        LinuxKeyDecoder decoder;
        const QKeyEvent event = EventOf(c.key);
        const auto decoded = ui::DecodeKeyEvent(event, decoder);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->virtual_key, c.decoded.virtual_key);
        EXPECT_EQ(decoded->name, c.decoded.name);
        EXPECT_EQ(decoded->released, c.decoded.released);
        EXPECT_EQ(decoded->kind, 2);
    }
}

TEST(KeyCapture, NothingForRepeatsAndUnknownKeys) {
    LinuxKeyDecoder decoder;
    // The repeat flag suppresses presses and releases alike. Codes -8 and 300 give no key even
    // with Qt key A.
    const QtKey nothing[] = {
        {kPress, 30, Qt::Key_A, kNone, "a", true},
        {kRelease, 30, Qt::Key_A, kNone, "a", true},  // X11 repeats as release and press pairs
        {kPress, -8, Qt::Key_A, kNone, "a"},          // synthesised: no key code
        {kPress, 300, Qt::Key_A, kNone, "a"},
    };
    for (const QtKey& key : nothing) {
        const QKeyEvent event = EventOf(key);
        EXPECT_FALSE(ui::DecodeKeyEvent(event, decoder).has_value()) << key.evdev_code;
    }
    // Scan code 38 is code 30 plus 8, the same key as the A cases, so only the ShortcutOverride
    // type makes it yield nothing.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_A, kNone, 38, 0, 0, "a");
    EXPECT_FALSE(ui::DecodeKeyEvent(other, decoder).has_value());
}

TEST(KeyCapture, FieldReportsEachPressAndRelease) {
    LinuxKeyDecoder decoder;
    KeyCaptureField field(nullptr, decoder);
    // Read-only keeps typed characters out of the text; strong focus lets both Tab and clicks
    // focus the field.
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.focusPolicy(), Qt::StrongFocus);

    const struct {
        const char* what;
        QtKey key;
        std::vector<DecodedKey> reported;
        int state_after;
    } steps[] = {
        {"A down", {kPress, 30, Qt::Key_A, kNone, "a"}, {{2, false, 0x41, "A"}}, 0},
        {"A repeats", {kPress, 30, Qt::Key_A, kNone, "a", true}, {}, 0},
        {"A up", {kRelease, 30, Qt::Key_A, kNone, "a"}, {{2, true, 0x41, "A"}}, 0},
        {"left Shift down", {kPress, 42, Qt::Key_Shift, kNone, ""}, {{2, false, 0xA0, "Shift"}}, 0x02},
        {"Shift repeats", {kPress, 42, Qt::Key_Shift, Qt::ShiftModifier, "", true}, {}, 0x02},
        {"left Shift up",
         {kRelease, 42, Qt::Key_Shift, Qt::ShiftModifier, ""},
         {{2, true, 0xA0, "Shift"}},
         0},
        {"keypad Enter",
         {kPress, 96, Qt::Key_Enter, Qt::KeypadModifier, "\r"},
         {{2, false, 0x6C, "Num Enter"}},
         0},
        {"Escape is a key", {kPress, 1, Qt::Key_Escape, kNone, "\x1b"}, {{2, false, 0x1B, "Esc"}}, 0},
    };
    // The field and decoder carry over between steps. Shift down sets the state to 0x02, its
    // repeat reports nothing and keeps that state, and its release clears it to 0; other keys
    // leave it at 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(Captured(field, step.key), step.reported);
        EXPECT_EQ(decoder.ModifierState(), step.state_after);
    }
    // ShowKeyName sets the shown text as given, whatever was captured.
    field.ShowKeyName("Ctrl + A");
    EXPECT_EQ(field.text(), "Ctrl + A");
}

// Tab leaves the field unless the owner captures it; leaving forgets the
// modifiers, whose releases go elsewhere.
TEST(KeyCapture, TabMovesFocusUnlessCaptured) {
    LinuxKeyDecoder decoder;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new KeyCaptureField(&window, decoder);
    auto* next = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(next);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    EXPECT_EQ(Captured(*field, {kPress, 42, Qt::Key_Shift, kNone, ""}).size(), 1U);
    EXPECT_EQ(decoder.ModifierState(), 0x02);
    // An uncaptured Tab reports nothing and moves focus on. The lost focus clears the modifier
    // state even though Shift was never released.
    EXPECT_TRUE(Captured(*field, {kPress, 15, Qt::Key_Tab, kNone, "\t"}).empty());
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(decoder.ModifierState(), 0);

    field->setFocus();
    // Once Tab is captured, both Tab and Shift+Tab, which arrives as Key_Backtab, report the same
    // Tab key and keep focus.
    field->SetTabCaptured(true);
    EXPECT_EQ(Captured(*field, {kPress, 15, Qt::Key_Tab, kNone, "\t"}),
              (std::vector<DecodedKey>{{2, false, 0x09, "Tab"}}));
    EXPECT_EQ(Captured(*field, {kPress, 15, Qt::Key_Backtab, Qt::ShiftModifier, ""}),
              (std::vector<DecodedKey>{{2, false, 0x09, "Tab"}}));
    EXPECT_TRUE(field->hasFocus());
}

// The window's shortcuts do not take keys from the focused field.
TEST(KeyCapture, ShortcutsWaitWhileTheFieldHasFocus) {
    LinuxKeyDecoder decoder;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new KeyCaptureField(&window, decoder);
    auto* other = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    QAction close_action(&window);
    close_action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    window.addAction(&close_action);
    int triggered = 0;
    QObject::connect(&close_action, &QAction::triggered, [&] { ++triggered; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    // With the field focused, Ctrl+W does not trigger the action; on the plain line edit it
    // triggers once, which shows that the shortcut itself works.
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(triggered, 0);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1) << "the shortcut works elsewhere";
}

}  // namespace
}  // namespace mousedeck::test
