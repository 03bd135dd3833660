#pragma once

// File-name helpers of the helper library: existence test, deletion, extension change.

#include <string>

// True when an entry of that name exists, a folder as well as a file (links are followed, so a
// dangling link does not exist). False for the empty path.
bool FileExists(const std::string& path);

// Removes the file (never a folder); false when there is none or the system refuses.
bool DeleteFile(const std::string& path);

// path with its extension replaced by extension (which brings its own "." or is empty to drop
// it). The extension is the part of the file name (the text after the last "/") from its last
// "."; a name without one gains extension at its end.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
