#pragma once

// The folder through which this user's running instances meet: mutex lock files, window sockets
// and the atom table. Nothing in it may be reachable by another user.

#include <string>

// $XDG_RUNTIME_DIR/qm-brindle when XDG_RUNTIME_DIR names an absolute folder owned by the user and
// writable by nobody else, else /tmp/qm-brindle-<uid>; created with mode 0700 when missing.
// Returns the path without a final "/", or an empty text when the folder is a symbolic link, not a
// folder, owned by another user or has any mode other than 0700: then nothing is shared through
// it (the reason is written to stderr). Looked up afresh at every call.
std::string PerUserFolder();

// The path of the folder entry prefix + name + suffix, where every byte of name outside
// [A-Za-z0-9._-] is written as %XX, so that any name gives one plain file name. Empty when the
// folder is refused, name is empty, or the file name would be longer than 255 bytes.
std::string PerUserPath(const std::string& prefix, const std::string& name,
                        const std::string& suffix);
