#pragma once

// The parts of a path that the playlist shows and remembers. Paths are 8-bit text with "/".

#include <string>

// The text after the last "/" less its extension: when that text holds a ".", everything from its
// last "." on is dropped ("/music/My.Song.mp3" gives "My.Song", "/music/Track" gives "Track",
// "/music/.mp3" gives ""). A path without "/" is taken whole.
std::string FileNameWithoutExtension(const std::string& path);
