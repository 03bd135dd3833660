#pragma once

// Named mutexes shared by this user's processes. A mutex is a lock file in the per-user folder held
// with flock: the kernel releases it when its holder ends in any way, so a crashed holder never
// blocks the next one.

#include "winapi/WinTypes.h"

// Opens the named mutex (any text of 1 to 200 bytes). The attributes must be null and the mutex is
// always taken at creation: bInitialOwner FALSE is not supported (null, ERROR_INVALID_PARAMETER).
// - mutex free: returns a handle that owns it; GetLastError() = ERROR_SUCCESS;
// - held by another handle (this or another process): returns a handle that does not own it;
//   GetLastError() = ERROR_ALREADY_EXISTS;
// - per-user folder refused, or lock file unusable (not a regular file, another user's, cannot be
//   opened or locked): null; GetLastError() = ERROR_ACCESS_DENIED; PerUserRefusal() tells why.
// The caller owns the handle and gives it back with CloseHandle.
HANDLE CreateMutexA(PVOID lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);

// Closes a handle from CreateMutexA, releasing the mutex if it owns it. FALSE with
// ERROR_INVALID_HANDLE for anything else (null, closed already).
BOOL CloseHandle(HANDLE hObject);
