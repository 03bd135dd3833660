#pragma once

// The handful of system types and constants the player's single-instance, beep, mixer and key code
// works with, with the sizes this platform gives them (64-bit message parameters, 16-bit atoms).

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HANDLE = void*;
using LPCSTR = const char*;
using LPSTR = char*;
using PVOID = void*;

// A window found by class name; opaque, never freed by the caller.
struct HWND__;
using HWND = HWND__*;

// What ShellExecuteA returns: a value above 32 for success, an SE_ERR_ code otherwise.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// GLib defines the same two macros with the same values; guard so both can be included.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

constexpr UINT WM_USER = 0x400;

constexpr int SW_SHOWNORMAL = 1;

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

constexpr UINT SPI_GETBEEP = 1;
constexpr UINT SPI_SETBEEP = 2;
constexpr UINT SPIF_UPDATEINIFILE = 1;
constexpr UINT SPIF_SENDCHANGE = 2;
