#pragma once

#include "winapi/WinTypes.h"

// The calling thread's last error code, as set by the single-instance functions that document it
// (ERROR_SUCCESS = 0 when the last such call succeeded).
DWORD GetLastError();
void SetLastError(DWORD errorCode);
