#pragma once

// The display title of a playlist row from the tag readers, asked in the user's priority order
// and falling back to the file name. No widgets here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Streams.h"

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

// The file of one playlist row, opened once for all that read it (the tag readers, the length):
// opened for reading at the first Stream call (TFileStream::OpenRead, so never a device, FIFO or
// socket) and closed with this object. Each reader positions the stream itself.
class TTrackFile {
 public:
  explicit TTrackFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // The open file; null when it does not open (missing, not a regular file, no access, held by a
  // writer), and then at every later call too.
  TFileStream* Stream();

 private:
  std::string path_;
  bool opened_ = false;
  std::unique_ptr<TFileStream> stream_;
};

// Asks the ID3v1 reader: reads the track's trailer afresh, also when it is the path the reader was
// given last, and gives "Artist - SongName" when the file ends in a trailer (" - " for a trailer
// with empty fields). A file that does not open has none. Never raises.
TTagTitle AskID3v1(TTagId3v1& reader, TTrackFile& track);

// Asks the ID3v2 reader: reads the track's tag (every time) and, when a tag is present, gives the
// first performer, " - " and the title, or the file name without extension when the tag names no
// performer. Read errors of the reader reach the caller, also the open error of a file that exists
// but does not open. A folder has no tag and is not given to the reader (which would raise its
// file-open error), so a folder's row gets no error box.
TTagTitle AskID3v2(TTagID3v2& reader, TTrackFile& track);
