#pragma once

// The folder through which this user's running instances meet: mutex lock files, window sockets
// and the atom table. Nothing in it may be reachable by another user.

#include <string>

#include "base/FileDescriptor.h"

// $XDG_RUNTIME_DIR/qm-brindle when XDG_RUNTIME_DIR names an absolute folder owned by the user and
// writable by nobody else; else qm-brindle in the user's own cache folder: $XDG_CACHE_HOME when it
// is absolute, else $HOME/.cache (the home of the user database when HOME is not absolute). Never
// a folder that other users share. Created with mode 0700 when missing (the cache folder too).
// Returns the path without a final "/", or an empty text when there is no home, the folder cannot
// be made, or it is a symbolic link, not a folder, owned by another user or of any mode other than
// 0700: then nothing is shared through it, and PerUserRefusal() tells why. Looked up afresh at
// every call.
std::string PerUserFolder();

// A folder of this user's with a short path, for sockets whose path in PerUserFolder() would not
// fit a socket address (a deep home): /tmp/qm-brindle-<user id>, made and checked as
// PerUserFolder() is. Empty when refused, and PerUserRefusal() tells why.
std::string PerUserShortFolder();

// Why the per-user folder, or an entry in it (RefusePerUserEntry), was refused since the last
// look-up that found it usable, on this thread: a clause naming the folder or entry and what is
// wrong with it ('the folder "/run/user/1000/qm-brindle" is owned by another user'); empty when
// nothing was refused.
std::string PerUserRefusal();
// Notes that the entry at path of the per-user folder cannot be used, for PerUserRefusal; what is
// the kind of entry and its fault ('the lock file', 'belongs to another user').
void RefusePerUserEntry(const std::string& what, const std::string& path, const std::string& fault);

// Opens (creating it with mode 0600) the lock file at path without blocking on what is in its
// place. An invalid descriptor when it cannot be opened or is not this user's own regular file;
// the refusal then names it as what ('the lock file').
FileDescriptor OpenPerUserLockFile(const std::string& what, const std::string& path);

// The path of the folder entry prefix + name + suffix, where every byte of name outside
// [A-Za-z0-9._-] is written as %XX, so that any name gives one plain file name. Empty when the
// folder is refused, name is empty, or the file name would be longer than 255 bytes.
std::string PerUserPath(const std::string& prefix, const std::string& name,
                        const std::string& suffix);
