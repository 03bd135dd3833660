#pragma once

#include <string>

// Replaces the file at path with content so that a crash, a power cut or a full disk leaves either
// the old file or the new one, never a mix: the content goes to a hidden temporary file in the same
// folder, is flushed to the disk and renamed over path. The new file keeps the old one's
// permission bits (a new file gets 0666 less the umask). When path is a symbolic link, the file it
// points to is replaced and the link stays. Returns 0, or the system's error number of the step
// that failed when the system refuses any step (missing or read-only folder, full disk, path is a
// folder); the old file is then untouched and no temporary file stays behind.
int replaceFileAtomically(const std::string& path, const std::string& content);

// The file a symbolic link points to; path itself for anything else (a dangling link too).
std::string LinkTarget(const std::string& path);
