#include "BR_TitleReaders.h"

#include "BR_PathNames.h"
#include "TagId3v1.h"

std::string TitleFromReaders(const std::vector<TTitleReader>& readersInPriorityOrder,
                             const std::string& path) {
  for (const TTitleReader& reader : readersInPriorityOrder) {
    if (!reader.SwitchedOn) continue;
    TTagTitle title = reader.Ask(path);
    if (title.HasTag) return std::move(title.Text);
  }
  return FileNameWithoutExtension(path);
}

TTagTitle AskID3v1(TTagId3v1& reader, const std::string& path) {
  // The reader reads only a path that differs from its last one; a refresh of that same file must
  // see a trailer changed since.
  if (reader.FileName() == path) reader.SetFileName(std::string());
  reader.SetFileName(path);
  if (!reader.HasTag()) return {};
  return {true, reader.Artist() + " - " + reader.SongName()};
}
