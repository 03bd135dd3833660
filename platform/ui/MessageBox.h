#pragma once

// The framework's message boxes: the default error box and the Yes/No confirmation box. Tests
// answer them through one hook instead of a real box; the code under test calls them as the program
// does.

#include <functional>
#include <string>

enum class TMessageBoxKind { Error, Confirmation };

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The most characters of a message the error box shows; a longer one is cut and ends in "...".
constexpr size_t kErrorBoxCharacters = 1000;

// The error box: the message (its first kErrorBoxCharacters characters), an OK button, the
// application title as caption; waits for the user.
void ShowErrorBox(const std::string& message);

// The confirmation box with the buttons Yes and No. Returns mrYes or mrNo (mrNo when the box is
// closed without a choice).
int ConfirmYesNo(const std::string& message);

// Test seam: while set, every box is answered by the hook (kind, text) -> modal result and none is
// shown; text is what the box would show. An empty hook restores the real boxes.
using MessageBoxHook = std::function<int(TMessageBoxKind kind, const std::string& text)>;
void SetMessageBoxHook(MessageBoxHook hook);
