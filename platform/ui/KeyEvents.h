#pragma once

// Keys as the framework's key events give them: the Windows virtual-key code of a Qt key event, and
// a control's key-release event.

#include <QKeyEvent>
#include <QWidget>
#include <functional>

#include "winapi/WinTypes.h"

constexpr WORD VK_RETURN = 0x0D;

// The Windows virtual-key code of the event's key: letters 65-90, digits 48-57, Enter 13, Shift 16,
// Ctrl 17, Alt 18, arrows 37-40, the keypad's plus and minus 107 and 109, the main keyboard's
// plus/equals and minus keys 187 and 189, F1-F24 from 112, and the usual codes of Backspace, Tab,
// Escape, Space, the page keys, Home, End, Insert, Delete, comma and full stop; 0 for other keys.
WORD VirtualKeyCode(const QKeyEvent& event);

// Calls handler with the virtual-key code of every key released in control; a held key's repeats
// are no releases. A handler that sets the code to 0 keeps the release from going further. The
// hook belongs to control and goes with it.
void SetOnKeyUp(QWidget* control, std::function<void(WORD& key)> handler);
