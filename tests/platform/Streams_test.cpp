#include "base/Streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "base/Exceptions.h"
#include "base/FileDescriptor.h"

namespace {

std::string openErrorOf(const std::string& path) {
  try {
    TFileStream::OpenRead(path);
  } catch (const EFOpenError& error) {
    return error.Message;
  }
  return "opened";
}

// Another program's writer, as far as advisory locks tell: an exclusive lock on its own open file.
class ForeignWriter {
 public:
  explicit ForeignWriter(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY)) {
    EXPECT_EQ(::flock(fd_.get(), LOCK_EX | LOCK_NB), 0);
  }

 private:
  FileDescriptor fd_;
};

}  // namespace

// A file opens for reading from its first byte, with its size, seeking and exact reads.
TEST(FileStream, OpenReadReadsAndSeeks) {
  TempDir dir;
  const auto file = TFileStream::OpenRead(dir.write("a.bin", "0123456789"));
  EXPECT_EQ(file->Size(), 10);
  EXPECT_EQ(file->Position(), 0);
  char bytes[4] = {};
  EXPECT_EQ(file->Seek(-3, soEnd), 7);
  EXPECT_EQ(file->Read(bytes, 4), 3);
  EXPECT_EQ(std::string(bytes, 3), "789");
  EXPECT_EQ(file->Read(bytes, 4), 0);
  EXPECT_EQ(file->Seek(-11, soEnd), -1);
  file->SetPosition(2);
  file->ReadBuffer(bytes, 2);
  EXPECT_EQ(std::string(bytes, 2), "23");
  file->SetPosition(8);
  try {
    file->ReadBuffer(bytes, 4);
    FAIL() << "short read accepted";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message, "Stream read error");
  }
}

// Missing files, folders and things that are no regular files raise the open error with the path.
TEST(FileStream, OpenReadRefusesWhatIsNoReadableFile) {
  TempDir dir;
  const std::string missing = dir.file("missing.mp3");
  EXPECT_EQ(openErrorOf(missing),
            "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(openErrorOf(dir.path()), "Cannot open file \"" + dir.path() + "\". Is a directory");
  // A FIFO without a writer would block a plain open; it must fail at once instead.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(openErrorOf(fifo), "Cannot open file \"" + fifo + "\". Not a regular file");
  EXPECT_NE(openErrorOf(std::string("a\0b", 3)), "opened");
}

// Readers share a file; a file locked by a writer cannot be opened, and our own new files keep
// readers out while they are written.
TEST(FileStream, ReadersShareAndWritersKeepReadersOut) {
  TempDir dir;
  const std::string path = dir.write("song.mp3", "data");
  {
    const auto first = TFileStream::OpenRead(path);
    const auto second = TFileStream::OpenRead(path);
    EXPECT_EQ(second->Size(), 4);
  }
  {
    ForeignWriter writer(path);
    EXPECT_EQ(openErrorOf(path),
              "Cannot open file \"" + path + "\". The file is in use by another program");
  }
  EXPECT_EQ(openErrorOf(path), "opened");
  const std::string created = dir.file("new.bin");
  {
    const auto writing = TFileStream::CreateNew(created);
    ASSERT_TRUE(writing);
    EXPECT_NE(openErrorOf(created), "opened");
  }
  EXPECT_EQ(openErrorOf(created), "opened");
}

// CreateNew writes a new file and never touches an existing name: file, folder or dangling link.
TEST(FileStream, CreateNewRefusesExistingNames) {
  TempDir dir;
  const std::string path = dir.file("out.bin");
  {
    const auto file = TFileStream::CreateNew(path);
    ASSERT_TRUE(file);
    file->WriteBuffer("abc", 3);
    EXPECT_EQ(file->Size(), 3);
  }
  EXPECT_EQ(readFileBytes(path), "abc");
  EXPECT_EQ(TFileStream::CreateNew(path), nullptr);
  EXPECT_EQ(readFileBytes(path), "abc");
  EXPECT_EQ(TFileStream::CreateNew(dir.path()), nullptr);
  const std::string link = dir.file("link");
  std::filesystem::create_symlink(dir.file("nowhere"), link);
  EXPECT_EQ(TFileStream::CreateNew(link), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
  EXPECT_THROW(TFileStream::CreateNew(dir.file("no/such/folder.bin")), EFCreateError);
}

// Reads copy only what lies between the position and the end; seeks are not checked.
TEST(MemoryStream, ReadsStopAtTheEndAndSeeksAreUnchecked) {
  TMemoryStream stream;
  stream.WriteBuffer("hello", 5);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(stream.Position(), 5);
  char bytes[8] = {};
  EXPECT_EQ(stream.Read(bytes, 8), 0);
  stream.SetPosition(3);
  EXPECT_EQ(stream.Read(bytes, 8), 2);
  EXPECT_EQ(std::string(bytes, 2), "lo");
  EXPECT_EQ(stream.Seek(100, soCurrent), 105);
  EXPECT_EQ(stream.Read(bytes, 1), 0);
  EXPECT_EQ(stream.Seek(-10, soBeginning), -10);
  EXPECT_EQ(stream.Read(bytes, 1), 0);
  EXPECT_EQ(stream.Write("x", 1), 0);
  EXPECT_THROW(stream.ReadBuffer(bytes, 1), EReadError);
  EXPECT_EQ(stream.Seek(-2, soEnd), 3);
}

// Writing past the end grows the data with zero bytes; SetSize cuts or grows it.
TEST(MemoryStream, WritesGrowTheDataAndSetSizeResizes) {
  TMemoryStream stream;
  stream.SetPosition(3);
  stream.WriteBuffer("ab", 2);
  ASSERT_EQ(stream.Size(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 5),
            std::string("\0\0\0ab", 5));
  stream.SetSize(2);
  EXPECT_EQ(stream.Size(), 2);
  EXPECT_EQ(stream.Position(), 5);
  stream.SetSize(-1);
  EXPECT_EQ(stream.Size(), 0);
}

// Memory that cannot be had raises the stream error instead of ending the program.
TEST(MemoryStream, SetSizeBeyondMemoryRaises) {
  TMemoryStream stream;
  try {
    stream.SetSize(std::int64_t(1) << 62);
    FAIL() << "no error";
  } catch (const EStreamError& error) {
    EXPECT_EQ(error.Message, "Out of memory while expanding memory stream");
  }
  EXPECT_EQ(stream.Size(), 0);
}
