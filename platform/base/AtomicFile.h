#pragma once

#include <string>

// Refusals of replaceFileAtomically and ReplacementTarget, beside the system's error numbers:
// - a symbolic link the kernel's protected-symlinks rule would not follow: it lies in a folder
//   that is sticky and writable by everyone (like /tmp) and belongs neither to this user nor to
//   the folder's owner, so another user may have planted it;
constexpr int kRefusedLink = -1;
// - the path, or where its links lead, is a device, FIFO or socket (a folder gives EISDIR).
constexpr int kNotRegularFile = -2;

// Replaces the file at path with content so that a crash, a power cut, a kill or a full disk
// leaves either the old file or the new one, never a mix: the content goes to a temporary file in
// the same folder (unnamed until it is complete where the file system allows it), is flushed to
// the disk and renamed over path. Temporary files beside it that killed processes left behind are
// removed first (RemoveStaleTemporaryFiles); those of running processes stay. The new file keeps
// the old one's permission bits (a new file gets 0666 less the umask). Symbolic links are followed
// as ReplacementTarget says, and only a regular file is ever replaced; an existing file this user
// may not write is refused (EACCES), as writing it in place would be. Returns 0, a refusal above,
// or the system's error number of the step that failed (missing or read-only folder, full disk);
// the old file is then untouched and no temporary file stays behind.
int replaceFileAtomically(const std::string& path, const std::string& content);

// The file that replacing path replaces, in target: where path's symbolic links lead, each link
// checked as kRefusedLink says; path itself when it is no link or its links lead to nothing (a
// dangling link is replaced by the new file). Returns 0; kRefusedLink; kNotRegularFile; EISDIR
// for a folder; ELOOP for too many links; or the error number of a failed look-up.
int ReplacementTarget(const std::string& path, std::string& target);
