#include "base/IniFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <random>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "base/Exceptions.h"

namespace {

TDateTime at(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60 + second) / 86400.0;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C"); }

  // A settings file holding one key with the given value.
  TIniFile withValue(const std::string& value) {
    return TIniFile(dir.write("qmbr.ini", "[Brindle]\nKey=" + value + "\n"));
  }

  TempDir dir;
};

}  // namespace

// Integers read in decimal or "$"/"0x" hexadecimal; anything else gives the default.
TEST_F(IniFileTest, IntegerValueForms) {
  const std::pair<const char*, int> cases[] = {
      {"5", 5},
      {"-5", -5},
      {"+3", 3},
      {"$0", 0},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", 42},
      {"$100000000", 42},
      {" 7 ", 7},
      {"'5'", 5},
      {"", 42},
      {"yes", 42},
      {"5x", 42},
      {"$", 42},
      {"0x", 42},
      {"1.5", 42},
      {"- 5", 42},
      {"$G", 42},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(withValue(text).ReadInteger("Brindle", "Key", 42), expected) << "'" << text << "'";
}

// Booleans read as integers: non-zero is true, and what is not a number gives the default.
TEST_F(IniFileTest, BooleanValueForms) {
  struct Case {
    const char* text;
    bool readWithFalse, readWithTrue;
  };
  const Case cases[] = {
      {"1", true, true},  {"2", true, true},    {"0", false, false}, {"$0", false, false},
      {"-1", true, true}, {"yes", false, true}, {"", false, true},   {"true", false, true},
  };
  for (const Case& c : cases) {
    const TIniFile ini = withValue(c.text);
    EXPECT_EQ(ini.ReadBool("Brindle", "Key", false), c.readWithFalse) << c.text;
    EXPECT_EQ(ini.ReadBool("Brindle", "Key", true), c.readWithTrue) << c.text;
  }
}

// Text reads without the blanks around it and without one pair of matching quotes.
TEST_F(IniFileTest, TextValueForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Apps\\\\playlists", "C:\\Apps\\\\playlists"},
      {"  spaced out  ", "spaced out"},
      {"\"quoted\"", "quoted"},
      {"' kept blanks '", " kept blanks "},
      {"\"mismatched'", "\"mismatched'"},
      {"\"", "\""},
      {"a=b ; no comment", "a=b ; no comment"},
      {"", ""},
  };
  for (const auto& [stored, read] : cases)
    EXPECT_EQ(withValue(stored).ReadString("Brindle", "Key", "default"), read) << stored;
}

// A missing file, section or key gives the default of every read kind.
TEST_F(IniFileTest, MissingGivesDefaults) {
  const TIniFile missingFile(dir.file("none.ini"));
  const TIniFile missingFolder(dir.file("none/qmbr.ini"));
  const TIniFile other(dir.write("qmbr.ini", "[ID3]\nPriority=0\n"));
  for (const TIniFile* ini : {&missingFile, &missingFolder, &other}) {
    for (const char* section : {"ID3", "Wake"}) {
      EXPECT_EQ(ini->ReadString(section, "Time", "none"), "none");
      EXPECT_EQ(ini->ReadInteger(section, "Option", 1), 1);
      EXPECT_TRUE(ini->ReadBool(section, "ID3v1", true));
      EXPECT_DOUBLE_EQ(ini->ReadTime(section, "Time", 0.25), 0.25);
    }
  }
}

// The file's layout reads the way the system's profile functions read it.
TEST_F(IniFileTest, LayoutRules) {
  const TIniFile ini(dir.write("qmbr.ini",
                               "Orphan=1\r\n"
                               "[ brindle ] trailing text\r\n"
                               "  sot = 1  \r\n"
                               ";Shuffle=1\r\n"
                               "Repeat\r\n"
                               "Sound=0\r\n"
                               "SOUND=1\r\n"
                               "[Wake]\r\n"
                               "Option=2\r\n"
                               "[BRINDLE]\r\n"
                               "FastAdd=1\r\n"
                               "[Playlist\r\n"
                               "LastID=3"));
  EXPECT_TRUE(ini.ReadBool("Brindle", "SoT", false));        // names in any case, blanks around
  EXPECT_FALSE(ini.ReadBool("Brindle", "Shuffle", false));   // comment
  EXPECT_EQ(ini.ReadString("Brindle", "Repeat", "-"), "-");  // no "="
  EXPECT_FALSE(ini.ReadBool("Brindle", "Sound", true));      // first key of a name
  EXPECT_FALSE(ini.ReadBool("Brindle", "FastAdd", false));   // first section of a name
  EXPECT_EQ(ini.ReadString("", "Orphan", "-"), "-");         // before any section
  EXPECT_EQ(ini.ReadInteger("Wake", "Option", 1), 2);
  EXPECT_EQ(ini.ReadInteger("Playlist", "LastID", 0), 3);  // no "]", no final line break
}

// A write replaces its key in place, adds a new key after its section's keys or a new section at
// the end, and keeps every other line, CR LF endings included.
TEST_F(IniFileTest, WritesKeepTheRestOfTheFile) {
  const std::string path = dir.write("qmbr.ini",
                                     "; settings\r\n"
                                     "[Brindle]\r\n"
                                     "Unknown=x\r\n"
                                     "sot=0\r\n"
                                     "\r\n"
                                     "[Other]\r\n"
                                     "Keep = as is\r\n"
                                     "[Brindle]\r\n"
                                     "SoT=5");
  TIniFile ini(path);
  ini.WriteBool("Brindle", "SoT", true);
  ini.WriteString("Brindle", "LastAddDir", "/music");
  ini.WriteTime("Wake", "Time", at(7, 30, 0));
  ini.WriteInteger("Wake", "Option", -2);
  EXPECT_EQ(readFileBytes(path),
            "; settings\r\n"
            "[Brindle]\r\n"
            "Unknown=x\r\n"
            "SoT=1\r\n"
            "LastAddDir=/music\r\n"
            "\r\n"
            "[Other]\r\n"
            "Keep = as is\r\n"
            "[Brindle]\r\n"
            "SoT=5\r\n"
            "\r\n"
            "[Wake]\r\n"
            "Time=07:30:00\r\n"
            "Option=-2\r\n");
  EXPECT_TRUE(ini.ReadBool("Brindle", "SoT", false));
  EXPECT_EQ(TIniFile(path).ReadString("Wake", "Time", ""), "07:30:00");
}

// Within a session, a key or section a write added is found again, in any case, and changed in
// place; a key added to the file's last section goes before the sections added after it.
TEST_F(IniFileTest, SessionWritesMeetTheirOwnLines) {
  const std::string path = dir.write("qmbr.ini", "[A]\nx=1");
  TIniFile ini(path);
  ini.BeginUpdate();
  ini.WriteString("A", "y", "1");
  ini.WriteString("A", "Y", "2");
  ini.WriteString("B", "z", "1");
  ini.WriteString("b", "Z", "3");
  ini.WriteString("a", "w", "4");
  EXPECT_EQ(ini.ReadString("a", "y", "-"), "2");
  ini.UpdateFile();
  EXPECT_EQ(readFileBytes(path), "[A]\nx=1\nY=2\nw=4\n\n[B]\nZ=3\n");
}

// A new file gets LF endings and its sections in the order of the writes.
TEST_F(IniFileTest, WritesCreateTheFile) {
  const std::string path = dir.file("qmbr.ini");
  TIniFile ini(path);
  ini.WriteBool("Brindle", "MtT", false);
  ini.WriteInteger("ID3", "Priority", 1);
  EXPECT_EQ(readFileBytes(path), "[Brindle]\nMtT=0\n\n[ID3]\nPriority=1\n");
  EXPECT_EQ(ini.ReadInteger("ID3", "Priority", 0), 1);
}

// Text values read back exactly as written, even with blanks or quotes at their ends; a line break
// ends the value.
TEST_F(IniFileTest, TextRoundTrip) {
  const std::string path = dir.file("qmbr.ini");
  const std::pair<std::string, std::string> cases[] = {
      {"/home/me/My Music/", "/home/me/My Music/"},
      {" leading and trailing ", " leading and trailing "},
      {"\"quoted\"", "\"quoted\""},
      {"'", "'"},
      {"", ""},
      {"a;b=c", "a;b=c"},
      {"first\nsecond", "first"},
      {"first\r\nsecond", "first"},
  };
  for (const auto& [written, read] : cases) {
    TIniFile(path).WriteString("Brindle", "LastAddDir", written);
    EXPECT_EQ(TIniFile(path).ReadString("Brindle", "LastAddDir", "-"), read) << written;
  }
  EXPECT_EQ(TIniFile(path).ReadString("Brindle", "second", "-"), "-");
}

// A time is written in the long time format and read back; a bad one raises its message.
TEST_F(IniFileTest, TimeValues) {
  const std::string path = dir.file("qmbr.ini");
  TIniFile(path).WriteTime("Wake", "Time", at(23, 59, 7) + 44000);
  EXPECT_EQ(readFileBytes(path), "[Wake]\nTime=23:59:07\n");
  EXPECT_DOUBLE_EQ(TIniFile(path).ReadTime("Wake", "Time", 0), at(23, 59, 7));
  EXPECT_DOUBLE_EQ(withValue("").ReadTime("Brindle", "Key", 0.5), 0.5);
  try {
    withValue("25:99").ReadTime("Brindle", "Key", 0);
    ADD_FAILURE() << "25:99 was read";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message, "'25:99' is not a valid time");
  }
}

// A write into a folder that does not exist, or below a file, raises the message with the path
// and creates nothing.
TEST_F(IniFileTest, RefusedWriteRaises) {
  const std::string blocker = dir.write("data", "a file, not a folder");
  for (const std::string& path : {dir.file("missing/qmbr.ini"), blocker + "/qmbr.ini"}) {
    TIniFile ini(path);
    try {
      ini.WriteBool("Brindle", "SoT", true);
      ADD_FAILURE() << path << " was written";
    } catch (const EIniFileException& error) {
      EXPECT_EQ(error.Message, "Unable to write to " + path);
    }
    EXPECT_FALSE(ini.ReadBool("Brindle", "SoT", false));
  }
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"data"});
}

// A file that cannot be read (here a folder in its place) reads as defaults and is never
// overwritten.
TEST_F(IniFileTest, UnreadableFileIsNotReplaced) {
  const std::string path = dir.file("qmbr.ini");
  std::filesystem::create_directory(path);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Wake", "Option", 1), 1);
  EXPECT_THROW(ini.WriteInteger("Wake", "Option", 2), EIniFileException);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A disk that fills up during a write leaves the old file whole, no temporary file behind, and
// the object reading the old values.
TEST_F(IniFileTest, FullDiskKeepsTheOldFile) {
  const std::string old = "[Brindle]\nLastAddDir=/music\n";
  const std::string path = dir.write("qmbr.ini", old);
  TIniFile ini(path);
  FileSizeLimit limit(256);
  ASSERT_TRUE(limit.set());
  EXPECT_THROW(ini.WriteString("Brindle", "LastAddDir", std::string(1000, 'x')), EIniFileException);
  limit.lift();
  EXPECT_EQ(readFileBytes(path), old);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"qmbr.ini"});
  EXPECT_EQ(ini.ReadString("Brindle", "LastAddDir", ""), "/music");
}

// A rewrite keeps the file's permission bits and writes through a symbolic link to its target.
TEST_F(IniFileTest, RewriteKeepsModeAndLink) {
  const std::string target = dir.write("real.ini", "[Brindle]\nSoT=0\n");
  chmod(target.c_str(), 0640);
  const std::string link = dir.file("qmbr.ini");
  std::filesystem::create_symlink(target, link);
  TIniFile(link).WriteBool("Brindle", "SoT", true);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFileBytes(target), "[Brindle]\nSoT=1\n");
  struct stat info {};
  stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

namespace {

// The keys of one close, all with one value; a file that holds some keys of one close and some
// of another is a mix.
void writeClose(TIniFile& ini, int value) {
  ini.BeginUpdate();
  for (const char* section : {"Brindle", "ID3", "Wake"})
    for (int key = 0; key < 6; ++key) ini.WriteInteger(section, "Key" + std::to_string(key), value);
  ini.UpdateFile();
}

// The value every key of the file holds; -1 when the keys disagree or one is missing.
int closeValue(const std::string& path) {
  const TIniFile ini(path);
  const int value = ini.ReadInteger("Brindle", "Key0", -1);
  for (const char* section : {"Brindle", "ID3", "Wake"})
    for (int key = 0; key < 6; ++key)
      if (ini.ReadInteger(section, "Key" + std::to_string(key), -2) != value) return -1;
  return value;
}

}  // namespace

// Writes of a session are read at once but reach the file only at UpdateFile, all in one
// replace; a session never ended writes nothing.
TEST_F(IniFileTest, WriteSessionReplacesTheFileOnce) {
  const std::string old = "; settings\n[Brindle]\nSoT=0\n";
  const std::string path = dir.write("qmbr.ini", old);
  {
    TIniFile ini(path);
    ini.BeginUpdate();
    ini.WriteBool("Brindle", "SoT", true);
    ini.WriteInteger("Wake", "Option", 2);
    EXPECT_TRUE(ini.ReadBool("Brindle", "SoT", false));
    EXPECT_EQ(readFileBytes(path), old);
  }
  EXPECT_EQ(readFileBytes(path), old);

  TIniFile ini(path);
  ini.BeginUpdate();
  ini.WriteBool("Brindle", "SoT", true);
  ini.BeginUpdate();
  ini.WriteInteger("Wake", "Option", 2);
  ini.UpdateFile();
  EXPECT_EQ(readFileBytes(path), "; settings\n[Brindle]\nSoT=1\n\n[Wake]\nOption=2\n");
  ini.WriteInteger("Wake", "Option", 3);  // outside a session: at once
  EXPECT_EQ(TIniFile(path).ReadInteger("Wake", "Option", 0), 3);
}

// A session whose replace fails writes none of its keys, raises the write error, leaves no
// temporary file, and the object reads the values from before the session again.
TEST_F(IniFileTest, FailedSessionWritesNothing) {
  const std::string old = "[Brindle]\nSoT=0\n";
  const std::string path = dir.write("qmbr.ini", old);
  TIniFile ini(path);
  ini.BeginUpdate();
  ini.WriteBool("Brindle", "SoT", true);
  ini.WriteString("Brindle", "LastAddDir", std::string(100, 'x'));
  FileSizeLimit limit(64);
  ASSERT_TRUE(limit.set());
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "written";
  } catch (const EIniFileException& error) {
    EXPECT_EQ(error.Message, "Unable to write to " + path);
  }
  limit.lift();
  EXPECT_EQ(readFileBytes(path), old);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"qmbr.ini"});
  EXPECT_FALSE(ini.ReadBool("Brindle", "SoT", true));
  EXPECT_EQ(ini.ReadString("Brindle", "LastAddDir", "-"), "-");
}

// A process killed at any point of its closes leaves the keys of one whole close in the file,
// never some of one and some of the next, and no temporary file after the next close.
TEST_F(IniFileTest, KilledClosesLeaveOneWholeClose) {
  const std::string path = dir.file("qmbr.ini");
  {
    TIniFile ini(path);
    writeClose(ini, 0);
  }
  std::mt19937 random(14);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int value = 1;; ++value) {
        TIniFile ini(path);
        writeClose(ini, value);
      }
    }
    usleep(random() % 20000);
    kill(child, SIGKILL);
    int status;
    waitpid(child, &status, 0);
    ASSERT_GE(closeValue(path), 0) << "a mix after round " << round << ":\n" << readFileBytes(path);
  }
  // What a kill at a rename left behind goes with the next close.
  TIniFile ini(path);
  writeClose(ini, 0);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"qmbr.ini"});
}
