#pragma once

// Whole-file reads and atomic whole-file writes with the run-time library's input/output errors.
// Paths are 8-bit text, handed to the system as they are.

#include <cstdint>
#include <string>

#include "base/Exceptions.h"

// The input/output error for a system error number: "File not found" for ENOENT, "Disk full" for
// ENOSPC, "File access denied" for EACCES, EPERM and EROFS, "I/O error %d" otherwise; ErrorCode is
// the number.
EInOutError InOutError(int errorCode);

// The text 'Cannot open file "%s". %s' with path (as QuotedInput quotes it) and reason, and the
// input/output error with that text.
std::string OpenErrorText(const std::string& path, const std::string& reason);
EInOutError OpenError(const std::string& path, const std::string& reason, int errorCode);

// The whole content of the file, read only when it is a regular file of at most maxBytes: the
// open never blocks (a FIFO or a device in its place), and anything else raises EInOutError
// 'Cannot open file "%s". Not a regular file' (a folder, a device, a FIFO, a socket, also behind a
// symbolic link) or 'Cannot open file "%s". The file is larger than %d MB' (maxBytes in MB) before
// a byte is read. EInOutError too when it cannot be opened or read ("File not found" when it is
// missing).
std::string ReadFileBytes(const std::string& path, std::int64_t maxBytes);

// Replaces the file's content with bytes so that the file holds either its old content or all of
// the new one, never a part (replaceFileAtomically: an existing file keeps its permissions, a
// symbolic link is followed only where the kernel's protected-symlinks rule would follow it). A
// target that cannot be written raises EInOutError before anything changes: a missing folder or
// no access as InOutError says; 'Cannot create file "%s". Not a regular file' for a folder, a
// device, a FIFO or a socket; 'Cannot create file "%s". It is a symbolic link of another user in
// a shared folder' for a link that rule refuses. A failure later (a full disk) raises it too and
// leaves the old file and no temporary file behind.
void ReplaceFileBytes(const std::string& path, const std::string& bytes);
