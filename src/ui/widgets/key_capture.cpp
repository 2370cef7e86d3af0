#include "ui/widgets/key_capture.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace mousedeck::ui {
namespace {

using pages::buttons::DecodedKey;
using pages::buttons::LinuxKeyDecoder;
using pages::buttons::NativeKey;

// Qt does not report Num Lock; a keypad key that typed a digit or the
// decimal sign tells it was on (off, the same key reports Home, Up, ...).
bool NumLockOn(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::KeypadModifier)) {
        return false;
    }
    const int key = event.key();
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period || key == Qt::Key_Comma;
}

bool Printable(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar character : text) {
        if (!character.isPrint() || character.isSpace()) {
            return false;
        }
    }
    return true;
}

// The character the desktop's layout puts on the key. Qt gives the shifted
// or AltGr character while those are held ("!" for Shift+1); key names are
// the unshifted ones, so then only letters are taken (named in capitals
// anyway) and the decoder falls back to its own names for the rest.
QString LayoutName(const QKeyEvent& event) {
    QString name;
    if (event.key() != 0 && event.key() != Qt::Key_unknown) {
        name = QKeySequence(event.key()).toString(QKeySequence::NativeText);
    }
    if (!Printable(name)) {
        name = Printable(event.text()) ? event.text() : QString();
    }
    if (name.size() == 1 && name[0].isLower()) {
        name = QString(name[0].toUpper());
    }
    const bool level_changed = event.modifiers() & (Qt::ShiftModifier | Qt::GroupSwitchModifier);
    if (level_changed && !(name.size() == 1 && name[0].isLetter())) {
        return {};
    }
    return name;
}

}  // namespace

LinuxKeyDecoder& SharedKeyDecoder() {
    static LinuxKeyDecoder decoder;
    return decoder;
}

std::optional<DecodedKey> DecodeKeyEvent(const QKeyEvent& event, LinuxKeyDecoder& decoder) {
    if ((event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) || event.isAutoRepeat()) {
        return std::nullopt;
    }
    const NativeKey native{event.nativeScanCode(), event.type() == QEvent::KeyRelease, NumLockOn(event),
                           LayoutName(event).toStdString()};
    DecodedKey decoded = decoder.Decode(native);
    if (decoded.name.empty()) {
        return std::nullopt;
    }
    return decoded;
}

KeyCaptureField::KeyCaptureField(QWidget* parent, LinuxKeyDecoder& decoder)
    : QLineEdit(parent), decoder_(decoder) {
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    // An input method would swallow keys or turn them into composed text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool KeyCaptureField::MovesFocus(const QKeyEvent& event) const {
    // The same test QWidget makes before moving the focus.
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    return !tab_captured_ && tab && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool KeyCaptureField::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto& key = static_cast<QKeyEvent&>(*event);
            if (MovesFocus(key)) {
                return QLineEdit::event(event);
            }
            if (event->type() != QEvent::ShortcutOverride) {
                if (const std::optional<DecodedKey> decoded = DecodeKeyEvent(key, decoder_)) {
                    emit keyCaptured(*decoded);
                }
            }
            // Accepting the override keeps window shortcuts from taking the key.
            event->accept();
            return true;
        }
        default:
            return QLineEdit::event(event);
    }
}

void KeyCaptureField::focusOutEvent(QFocusEvent* event) {
    // Keys released while another widget or program has the focus never
    // arrive here; a modifier would otherwise stay held for good.
    decoder_.ForgetModifiers();
    QLineEdit::focusOutEvent(event);
}

}  // namespace mousedeck::ui
