#pragma once

#include <QLineEdit>
#include <optional>

#include "pages/buttons/linux_key_decoder.h"

class QKeyEvent;

namespace mousedeck::ui {

// The program's one modifier state, shared by every key capture (the
// buttons page's key field, the macro recorder). UI thread only.
pages::buttons::LinuxKeyDecoder& SharedKeyDecoder();

// Decodes a key press or release; nothing for other events, for the presses
// and releases of auto-repeat (the key stays held) and for keys without a
// known key code.
std::optional<pages::buttons::DecodedKey> DecodeKeyEvent(const QKeyEvent& event,
                                                         pages::buttons::LinuxKeyDecoder& decoder);

// A read-only field that takes every key while it has the focus, shortcuts
// included, and reports each press and release decoded, left and right
// modifiers too (the macro recorder needs them; the buttons page skips them).
// Tab and Shift+Tab still move the focus so the keyboard can leave the
// field, unless the owner captures them (a panel whose modifier toggles are
// set by the keyboard does). Escape is a key here, not "close". The owner sets
// the accessible name and shows what it composes from the keys.
class KeyCaptureField : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyCaptureField(QWidget* parent = nullptr,
                             pages::buttons::LinuxKeyDecoder& decoder = SharedKeyDecoder());

    void SetTabCaptured(bool captured) { tab_captured_ = captured; }
    bool TabCaptured() const { return tab_captured_; }

    void ShowKeyName(const QString& name) { setText(name); }

signals:
    void keyCaptured(const mousedeck::pages::buttons::DecodedKey& key);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool MovesFocus(const QKeyEvent& event) const;

    pages::buttons::LinuxKeyDecoder& decoder_;
    bool tab_captured_ = false;
};

}  // namespace mousedeck::ui
