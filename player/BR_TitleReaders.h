#pragma once

// The display title of a playlist row from the tag readers, asked in the user's priority order
// and falling back to the file name. No widgets here.

#include <functional>
#include <string>
#include <vector>

class TTagId3v1;
class TTagID3v2;

// What one reader found for a file: whether it has a tag, and then the title text it gives.
struct TTagTitle {
  bool HasTag = false;
  std::string Text;
};

// One tag reader as the title rule sees it: its switch and how it is asked for a path. Ask may
// raise; the error reaches TitleFromReaders' caller unchanged.
struct TTitleReader {
  bool SwitchedOn = false;
  std::function<TTagTitle(const std::string& path)> Ask;
};

// The title of path: the text of the first switched-on reader, in the order given, that has a
// tag (then no later reader is asked); the file name without extension when none has one, also
// when every reader is switched off. A reader that is switched off is never asked.
std::string TitleFromReaders(const std::vector<TTitleReader>& readersInPriorityOrder,
                             const std::string& path);

// Asks the ID3v1 reader: reads path's trailer afresh, also when it is the path the reader was
// given last, and gives "Artist - SongName" when the file ends in a trailer (" - " for a trailer
// with empty fields). Never raises.
TTagTitle AskID3v1(TTagId3v1& reader, const std::string& path);

// Asks the ID3v2 reader: reads path's tag (every time) and, when a tag is present, gives the first
// performer, " - " and the title, or the file name without extension when the tag names no
// performer. Read errors of the reader reach the caller. A folder has no tag and is not given to
// the reader (which would raise its file-open error), so a folder's row gets no error box.
TTagTitle AskID3v2(TTagID3v2& reader, const std::string& path);
