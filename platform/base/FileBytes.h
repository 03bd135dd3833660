#pragma once

// Whole-file reads and atomic whole-file writes with the run-time library's input/output errors.
// Paths are 8-bit text, handed to the system as they are.

#include <string>

#include "base/Exceptions.h"

// The input/output error for a system error number: "File not found" for ENOENT, "Disk full" for
// ENOSPC, "File access denied" for EACCES, EPERM and EROFS, "I/O error %d" otherwise; ErrorCode is
// the number.
EInOutError InOutError(int errorCode);

// The whole content of the file. EInOutError when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// Replaces the file's content with bytes so that the file holds either its old content or all of
// the new one, never a part: the bytes go to a new file in the same folder, which is flushed to
// the disk and renamed over the target (a symbolic link is followed, an existing file keeps its
// permissions). A target that cannot be written (missing folder, no access, a folder) raises
// EInOutError before anything changes; a failure later (a full disk) raises it too and leaves
// the old file and no temporary file behind.
void ReplaceFileBytes(const std::string& path, const std::string& bytes);
