#pragma once

// The sending side of window messages between this user's processes. A top-level window of a
// class is reachable while a TWindowClassRegistration for that class lives in some process of this
// user (see WindowClassRegistration.h). Every call may be made from any thread; each one blocks
// until the window's user-interface thread has handled it, so none may be made from the thread
// that serves the target window itself.

#include "winapi/WinTypes.h"

// Finds the top-level window of class lpszClass. Only the top-level lookup is supported: with a
// parent, a previous window or a window name it finds nothing. Returns null when no live window
// of the class exists (a socket left behind by an ended process is no window) or the per-user
// folder is refused. A class that a starting process has bound ahead of its window counts as its
// window: requests to it wait until that process serves them. The handle stays valid while that
// window lives; it is never freed.
HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);

// Shows the window in its normal size and position. Only SW_SHOWNORMAL is carried out; any other
// command does nothing. Returns nonzero when the window was visible before, FALSE when it was
// hidden or could not be reached.
BOOL ShowWindow(HWND hWnd, int nCmdShow);

// Raises the window and asks for the input focus for it. TRUE when the window did so; FALSE when
// it could not be reached.
BOOL SetForegroundWindow(HWND hWnd);

// Delivers (Msg, wParam, lParam) to the window's handler and waits, without a time limit, until it
// has returned. Returns the handler's result, or 0 when the window cannot be reached or its
// process ends before replying.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
