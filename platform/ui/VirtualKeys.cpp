/*
 * Translates a Qt key event into a Windows virtual-key code and a bit set of shift states. The
 * code is sought in stages, a later one tried only when the earlier ones found nothing: keypad
 * keys, then the key value by range or table, and last the key's place from the native scan code.
 * The tables are constant, so nothing is remembered between events.
 */
#include "ui/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <string>

namespace {

struct KeyCode {
  int key;
  WORD code;
};

// Keys of the numeric keypad that have codes of their own.
constexpr KeyCode kKeypadKeys[] = {
    {Qt::Key_Asterisk, 0x6A},   {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, 0x6E},     {Qt::Key_Comma, 0x6E},  {Qt::Key_Slash, 0x6F},
    {Qt::Key_Enter, VK_RETURN},
};

// Plus, Minus, Comma, Period and Slash also stand in kKeypadKeys with other codes, so that table
// has to be searched first for keypad events.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    {Qt::Key_Help, 0x2F},
    {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // The punctuation keys by the characters they give, unshifted and shifted (US layout).
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
};

// The letter and digit keys by their place: the xkb keycodes (Linux input codes + 8) that Qt's
// Linux platforms give as the native scan code, in the rows of the keyboard.
struct KeyRow {
  quint32 firstScanCode;
  const char* codes;
};
constexpr KeyRow kKeyRows[] = {
    {10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

template <size_t N>
WORD find(const KeyCode (&table)[N], int key) {
  // No table entry has the code 0, so 0 can stand for "not found".
  for (const KeyCode& entry : table)
    if (entry.key == key) return entry.code;
  return 0;
}

WORD codeOfKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return WORD(key);  // the codes are the ASCII capitals and digits, as are Qt's
  // F5 is four past F1, which gives 0x70 + 4 = 0x74 (116).
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return WORD(VK_F1 + (key - Qt::Key_F1));
  return find(kKeys, key);
}

WORD codeOfPlace(quint32 scanCode) {
  for (const KeyRow& row : kKeyRows) {
    const size_t length = std::char_traits<char>::length(row.codes);
    // Shift+8 on a US keyboard gives an asterisk, which kKeys lacks; its scan code 17 lies in the
    // first row at 17 - 10 = 7, the character '8'.
    if (scanCode >= row.firstScanCode && scanCode < row.firstScanCode + length)
      return WORD(row.codes[scanCode - row.firstScanCode]);
  }
  return 0;
}

}  // namespace

WORD VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    // Keypad 5 becomes 0x60 + 5 = 101, where the main keyboard's 5 is 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return WORD(VK_NUMPAD0 + (key - Qt::Key_0));
    if (const WORD code = find(kKeypadKeys, key)) return code;
  }
  // Keypad keys that act as Home or an arrow, with NumLock off, are in neither keypad case and get
  // the same code as the main keys.
  if (const WORD code = codeOfKey(key)) return code;
  return codeOfPlace(event.nativeScanCode());
}

TShiftState KeyShiftState(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // A key event carries no mouse buttons, so they are taken from the application's state at the
  // time of the call.
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  TShiftState state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ssShift;
  if (modifiers & Qt::AltModifier) state |= ssAlt;
  if (modifiers & Qt::ControlModifier) state |= ssCtrl;
  if (buttons & Qt::LeftButton) state |= ssLeft;
  if (buttons & Qt::RightButton) state |= ssRight;
  if (buttons & Qt::MiddleButton) state |= ssMiddle;
  return state;
}
