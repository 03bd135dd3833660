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

// A temporary file beside a file being replaced is hidden and named "." + the file's name (its
// first 200 bytes, so that the whole fits in a folder entry) + "." + the process id + "-" + the
// process's start (clock ticks since boot, 0 where the system does not tell) + "." + six letters
// or digits. The name says which process made it, so that a later replace can remove what a
// killed process left behind.
//
// The path of this process's temporary files for target, without the six letters or digits.
std::string TemporaryFileStem(const std::string& target);

// Removes the temporary files (TemporaryFileStem, six letters or digits) beside target of
// processes that have ended: regular files of this user whose process id runs no process, or runs
// one that started at another time (the id was used again). Nothing else is touched: not a file of
// a running process, of another user, or whose name differs in any byte. Reads at most the first
// 100,000 entries of the folder; gives up silently where it cannot read or remove.
void RemoveStaleTemporaryFiles(const std::string& target);
