#pragma once

// Global atoms shared by this user's processes: a table of names with reference counts, kept in a
// file of the per-user folder. Names compare byte for byte (paths differ by case on this system).
// Every change locks the table with flock and replaces the file in one rename, so readers never see
// half a table; a table file that does not read as a table counts as empty.

#include "winapi/WinTypes.h"

// Adds a reference to the atom named lpString, creating it when new. Returns the atom
// (0xC000..0xFFFF; the same atom for the same name), or 0 when the name is not 1 to 4,096 bytes
// (ERROR_INVALID_PARAMETER), the table is full or cannot be written (ERROR_ACCESS_DENIED; when the
// per-user folder or the table's lock file is at fault, PerUserRefusal() names it).
ATOM GlobalAddAtomA(LPCSTR lpString);

// Copies the atom's name into lpBuffer, at most nSize - 1 bytes followed by a zero byte. Returns
// the number of bytes copied without the zero; 0 for an unknown atom or nSize below 1 (nothing is
// written then).
UINT GlobalGetAtomNameA(ATOM nAtom, LPSTR lpBuffer, int nSize);

// Drops one reference to the atom and removes it at the last one. Returns 0 on success and nAtom
// when the atom is unknown or the table cannot be written.
ATOM GlobalDeleteAtom(ATOM nAtom);
