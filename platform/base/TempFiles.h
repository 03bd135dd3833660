#pragma once

// The system's temporary folder and its unique temporary file names.

#include <string>

// The temporary folder with its final "/": $TMPDIR when it is set and not empty; else the
// session's private runtime folder $XDG_RUNTIME_DIR (on desktops a memory file system only this
// user can list) when it is an absolute path to an existing folder that this user owns and may
// create files in, and that neither group nor others may write; else "/tmp/". $TMPDIR is taken as
// it stands: that folder may be missing.
std::string GetTempPathA();

// Creates a new, empty file in folder pathName (with or without its final "/") named prefix
// followed by six unique letters or digits and ".tmp", and returns its full path; the caller
// deletes it. The name is made with mkstemps, so it never matches an existing entry. Gives ""
// when no file can be made there (a missing or unwritable folder, a prefix holding "/").
std::string GetTempFileNameA(const std::string& pathName, const std::string& prefix);
