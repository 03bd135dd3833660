#include "BR_TitleReaders.h"

#include "BR_PathNames.h"
#include "TagId3v1.h"
#include "TagId3v2.h"
#include "base/FileUtils.h"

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

TTagTitle AskID3v2(TTagID3v2& reader, const std::string& path) {
  if (PathKindOf(path) == TPathKind::Folder) return {};
  reader.SetFileName(path);
  if (!reader.TagPresent()) return {};
  const TStringList& performers = reader.Texts().Performers();
  if (performers.Count() == 0) return {true, FileNameWithoutExtension(path)};
  return {true, performers.Strings(0) + " - " + reader.Texts().ContentDescription()};
}
