#pragma once

// The run-time library's file-name helpers. Paths are 8-bit text (UTF-8) with "/".

#include <string>

// True when path names an existing file that is not a folder (links followed); false for a folder,
// a broken link or a path that cannot be reached.
bool FileExists(const std::string& path);

// The folder part of path: everything before its last "/", without that "/", except for the root
// folder, which keeps it ("/music/a.mp3" gives "/music", "/a.mp3" gives "/"). A path without "/"
// gives "".
std::string ExtractFileDir(const std::string& path);
