#include "media/TagLibStream.h"

#include <gtest/gtest.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include <cstdint>
#include <string>

#include "AudioFiles.h"
#include "SparseStream.h"
#include "TempDir.h"

namespace {

// TagLib's length of stream read as the file name, or -1 when it reads no audio properties.
int tagLibLengthMs(TStream& stream, const std::string& name, std::int64_t budget) {
  TTagLibStream tagLibStream(stream, name, budget);
  const TagLib::FileRef ref(&tagLibStream, true, TagLib::AudioProperties::Average);
  const TagLib::AudioProperties* properties = ref.isNull() ? nullptr : ref.audioProperties();
  return properties && properties->sampleRate() > 0 ? properties->lengthInMilliseconds() : -1;
}

}  // namespace

// TagLib reads a file through the stream, picking the format from the name's extension.
TEST(TagLibStream, TagLibReadsThroughIt) {
  const TempDir dir;
  const std::string wav = readFileBytes(WriteWavFile(dir.file("tone.wav"), 1000));
  TMemoryStream stream;
  stream.Write(wav.data(), std::int64_t(wav.size()));
  EXPECT_EQ(tagLibLengthMs(stream, "/music/tone.wav", 1 << 20), 1000);
}

// Once the budget is spent the stream reads as ended, whatever TagLib makes of the bytes: its search
// of a 2 GB sparse file for the marker of a format (FLAC's, among others) ends there.
TEST(TagLibStream, TheBudgetEndsTagLibsSearch) {
  constexpr std::int64_t kBudget = 1 << 20;
  for (const char* name : {"sparse.flac", "sparse.ogg", "sparse.wav", "sparse.m4a", "sparse.ape",
                           "sparse.wv", "sparse.mpc", "sparse.aiff", "sparse.opus"}) {
    SparseStream zeros("", std::int64_t(2) << 30);
    tagLibLengthMs(zeros, name, kBudget);
    EXPECT_LE(zeros.bytesRead, kBudget) << name;
  }
  SparseStream zeros("", std::int64_t(2) << 30);
  EXPECT_EQ(tagLibLengthMs(zeros, "sparse.flac", kBudget), -1);
  EXPECT_EQ(zeros.bytesRead, kBudget);
}
