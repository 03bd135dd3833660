/*
 * Chooses a track's display title by asking tag readers in priority order, with the file name as
 * the last resort. The two Ask functions can share one TTrackFile, so the file is opened at most
 * once through it.
 */
#include "BR_TitleReaders.h"

#include "BR_PathNames.h"
#include "TagId3v1.h"
#include "TagId3v2.h"
#include "base/Exceptions.h"
#include "base/FileUtils.h"

std::string TitleFromReaders(const std::vector<TTitleReader>& readersInPriorityOrder,
                             const std::string& path) {
  for (const TTitleReader& reader : readersInPriorityOrder) {
    if (!reader.SwitchedOn) continue;
    TTagTitle title = reader.Ask(path);
    // HasTag decides, not the text: a tag with empty fields still ends the search.
    if (title.HasTag) return std::move(title.Text);
  }
  return FileNameWithoutExtension(path);
}

TFileStream* TTrackFile::Stream() {
  if (!opened_) {
    // Set before the attempt, so a failed open is not repeated for the next reader.
    opened_ = true;
    try {
      stream_ = TFileStream::OpenRead(path_);
    } catch (const EFOpenError&) {
      stream_.reset();
    }
  }
  return stream_.get();
}

TTagTitle AskID3v1(TTagId3v1& reader, TTrackFile& track) {
  TFileStream* file = track.Stream();
  if (!file || !reader.ReadFromOpenFile(*file)) return {};
  return {true, reader.Artist() + " - " + reader.SongName()};
}

TTagTitle AskID3v2(TTagID3v2& reader, TTrackFile& track) {
  const std::string& path = track.Path();
  if (TFileStream* file = track.Stream()) {
    reader.ReadFromOpenFile(*file);
  } else {
    // The reader takes the path: it reads what is no regular file as untagged and raises the
    // open error of a file that does not open.
    if (PathKindOf(path) == TPathKind::Folder) return {};
    reader.SetFileName(path);
  }
  if (!reader.TagPresent()) return {};
  const TStringList& performers = reader.Texts().Performers();
  // A tag without performers still counts as found, so the file name is used and later readers are
  // not asked.
  if (performers.Count() == 0) return {true, FileNameWithoutExtension(path)};
  return {true, performers.Strings(0) + " - " + reader.Texts().ContentDescription()};
}
