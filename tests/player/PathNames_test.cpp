#include <gtest/gtest.h>

#include "BR_PathNames.h"

// A file name loses its folder and its last extension; a name that is only an extension is empty.
TEST(PathNames, FileNameWithoutExtension) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/music/My.Song.mp3", "My.Song"},
      {"/music/Track", "Track"},
      {"/music/.mp3", ""},
      {"/music.d/Track", "Track"},
      {"/lists/Party.mix.brl", "Party.mix"},
      {"Rock.brl", "Rock"},
      {"/music/dir/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameWithoutExtension(c.path), c.name) << c.path;
}
