#pragma once

// Folders of MP3 files as a user's music library holds them: constant-bit-rate 128 kbit/s audio of
// a few seconds behind an ID3v2.3 tag with title, artist, album and track number and the padding
// taggers leave.

#include <string>

// Writes count files "NNNN Title n.mp3" of seconds each into folder (made when missing), titled
// "Title n" by "Artist n"; false without an MP3 encoder.
bool MakeTaggedFolder(const std::string& folder, int count, int seconds = 3);

// Fills folder (made when missing) with count hard links "NNNNN.mp3" to the file at source.
bool MakeLinkedFolder(const std::string& folder, const std::string& source, int count);

// The path of file index (0-based) of a folder MakeTaggedFolder wrote.
std::string TaggedFile(const std::string& folder, int index);
