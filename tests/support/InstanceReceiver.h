#pragma once

// What the stand-in for a running first instance (InstanceReceiver) understands and prints.
//
// It takes the mutex "QM-Brindle" and prints "mutex <handle 0|1> <last error>", registers a hidden
// window of class "TfrmMain" (unless started with --mutex-only), prints "registered" (or "not
// registered") and "ready" (with --late-window: "ready" at once and "registered" a second later),
// then prints a line for every message its handler gets: "message <msg> <wParam> <lParam> [<atom
// text>]", the text read as the main window reads it (a buffer of wParam + 1 bytes). The reply is
// wParam + 1.

#include "winapi/WinTypes.h"

// Answered with "marker visible=<0|1>": whether the window is shown.
constexpr UINT kReceiverMarker = WM_USER + 1;
// Prints "hanging" and never returns.
constexpr UINT kReceiverHang = WM_USER + 2;
