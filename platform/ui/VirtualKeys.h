#pragma once

// Key events as the window framework gives them to key handlers: the Windows virtual-key code of
// the key and the set of shift states.

#include "winapi/WinTypes.h"

class QKeyEvent;

constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;  // Alt
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_ADD = 0x6B;       // the numeric keypad's plus
constexpr WORD VK_SUBTRACT = 0x6D;  // the numeric keypad's minus
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_OEM_PLUS = 0xBB;   // the main keyboard's plus (or equals) key, on any layout
constexpr WORD VK_OEM_MINUS = 0xBD;  // the main keyboard's minus key, on any layout

// The shift states: the modifier keys and the mouse buttons held during the key.
enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
};
using TShiftState = unsigned;

// The key's virtual-key code: letters 'A'..'Z' (65-90) and digits '0'..'9' (48-57) whatever the
// shift state, Enter 13, Shift 16, Ctrl 17, Alt 18, the arrows 37-40, the keypad's digits 96-105,
// plus 107 and minus 109, the main keyboard's plus/equals key 187 and minus key 189, F1-F24
// 112-135, and the other keys by their usual code. On layouts whose letters are not Latin, and for
// digit keys that give a symbol, the key's place on the keyboard decides. 0 for a key without a
// code.
WORD VirtualKeyCode(const QKeyEvent& event);

// The shift states of the event, with the mouse buttons held at the time.
TShiftState KeyShiftState(const QKeyEvent& event);
