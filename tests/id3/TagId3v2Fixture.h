#pragma once

// The ID3v2 reader under test, with its internal read state in reach, and a fixture that gives
// each test its own folder and its own temporary folder ($TMPDIR), so that the test can see that
// the reader leaves nothing there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Id3TagBuilder.h"
#include "TagId3v2.h"
#include "TempDir.h"
#include "base/Exceptions.h"

class TagProbe : public TTagID3v2 {
 public:
  using TTagID3v2::CDIdentifier;
  using TTagID3v2::CDIdentifierLength;
  using TTagID3v2::EventTimingCount;
  using TTagID3v2::EventTimings;
  using TTagID3v2::TimeStampFormat;
};

class Id3v2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    if (old) oldTmpdir_ = old;
    ASSERT_EQ(mkdir(tempFolder().c_str(), 0700), 0);
    setenv("TMPDIR", tempFolder().c_str(), 1);
  }
  void TearDown() override {
    oldTmpdir_ ? setenv("TMPDIR", oldTmpdir_->c_str(), 1) : unsetenv("TMPDIR");
  }

  std::string tempFolder() const { return folder.file("tmp"); }
  // The names in the temporary folder.
  std::vector<std::string> tempEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tempFolder())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Writes the file and assigns its path to the reader.
  void read(const std::string& fileBytes, const std::string& name = "track.mp3") {
    tag.SetFileName(folder.write(name, fileBytes));
  }
  // The message of the error that reading the file raises; "no error" when there is none.
  std::string readError(const std::string& fileBytes) {
    try {
      read(fileBytes);
    } catch (const Exception& error) {
      return error.Message;
    }
    return "no error";
  }

  TempDir folder;
  TagProbe tag;

 private:
  std::optional<std::string> oldTmpdir_;
};
