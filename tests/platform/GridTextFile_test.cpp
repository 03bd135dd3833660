#include "ui/grid/GridTextFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "PlaylistGrid.h"
#include "TempDir.h"
#include "base/Exceptions.h"

namespace {

using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

// UTF-16LE bytes with the mark FF FE.
std::string le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  // Works on single code units, so a surrogate pair becomes two units in order and a lone
  // surrogate is passed through unchanged.
  for (const char16_t unit : text) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes;
}

// UTF-16BE bytes with the mark FE FF.
std::string be(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text) {
    bytes.push_back(char(unit >> 8));
    bytes.push_back(char(unit & 0xFF));
  }
  return bytes;
}

QString q(const std::u16string& text) { return QString::fromStdU16String(text); }

// GoogleTest builds a new fixture object for each test, so no rows or files carry over from one
// test to the next. The columns must be added before a test touches cells, because rows() takes
// its width from them.
class GridTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { AddPlaylistColumns(grid); }

  Rows rows() const {
    Rows all;
    for (int r = 0; r < grid.RowCount(); ++r) {
      Row row;
      for (int c = 0; c < grid.ColumnCount(); ++c)
        row.push_back(grid.GetCellText(c, r).toStdU16String());
      all.push_back(row);
    }
    return all;
  }

  // Replaces the grid's content. Cells beyond the end of a short row keep whatever AddRows gave
  // them.
  void fill(const Rows& content) {
    grid.ClearRows();
    for (const Row& row : content) {
      grid.AddRows(1);
      for (size_t c = 0; c < row.size(); ++c)
        grid.SetCellText(int(c), grid.RowCount() - 1, q(row[c]));
    }
  }

  void save(const std::string& path) { TCustomGridViewControl::SaveToTextFile(grid, path, ','); }
  void load(const std::string& path) { TCustomGridViewControl::LoadFromTextFile(grid, path, ','); }

  TempDir dir;
  TGridView grid;
};

struct LoadCase {
  const char* name;
  std::string bytes;
  Rows expected;
  // The expected rows are compared in both situations, so a failing case also fixes which rows
  // remain after the error.
  std::string error;  // the conversion error's message; empty when the load succeeds
};

// These two rows and kLines describe the same content and must change together. The second title
// holds the separator, which is why only that field is quoted in the text.
const Row kRow1 = {u"1", u"Artist - Title", u"03:25", u"0", u"1", u"/m/a.mp3"};
const Row kRow2 = {u"2", u"Rock, Paper", u"--:--", u"0", u"1", u"/m/b.mp3"};
const std::u16string kLines =
    u"1,Artist - Title,03:25,0,1,/m/a.mp3\r\n"
    u"2,\"Rock, Paper\",--:--,0,1,/m/b.mp3\r\n";

}  // namespace

// Each file reads into the rows the format defines, with its errors.
TEST_F(GridTextFileTest, LoadsFilesByteForByte) {
  // Short lines leave the missing cells at their defaults, "0" and "1" in the fourth and fifth
  // columns, and fields past the sixth are dropped. A lone CR vanishes without ending the line, so
  // "p\r2" reads as "p2" and the rest is surplus. An unclosed quote ends with its line. A failed
  // conversion stops the load but keeps the row it was in: for "1,a,b,z,1,p" the cells before "z"
  // are set and the path stays empty.
  const LoadCase cases[] = {
      {"zero bytes", "", {}, ""},
      {"mark alone", "\xFF\xFE", {}, ""},
      {"one byte", "7", {{u"7", u"", u"", u"0", u"1", u""}}, ""},
      {"two lines", le(kLines), {kRow1, kRow2}, ""},
      {"big-endian", be(kLines), {kRow1, kRow2}, ""},
      {"trailing odd byte", le(kLines) + "A", {kRow1, kRow2}, ""},
      {"8-bit",
       "3,Caf\xE9,00:01,0,1,/x\r\n",
       {{u"3", u"Caf\u00E9", u"00:01", u"0", u"1", u"/x"}},
       ""},
      {"no final CR LF", le(kLines.substr(0, kLines.size() - 2)), {kRow1, kRow2}, ""},
      {"last line one field",
       le(kLines + u"9"),
       {kRow1, kRow2, {u"9", u"", u"", u"0", u"1", u""}},
       ""},
      {"empty last line",
       le(kLines + u"\r\n"),
       {kRow1, kRow2, {u"0", u"", u"", u"0", u"1", u""}},
       "'' is not a valid floating point value"},
      {"seven fields",
       le(u"1,a,b,0,1,p,extra,more\r\n2,c,d,0,1,q\r\n"),
       {{u"1", u"a", u"b", u"0", u"1", u"p"}, {u"2", u"c", u"d", u"0", u"1", u"q"}},
       ""},
      {"two fields", le(u"4,Title\r\n"), {{u"4", u"Title", u"", u"0", u"1", u""}}, ""},
      {"LF only",
       le(u"1,a,b,0,1,p\n2,c,d,0,1,q\n"),
       {{u"1", u"a", u"b", u"0", u"1", u"p"}, {u"2", u"c", u"d", u"0", u"1", u"q"}},
       ""},
      {"CR only", le(u"1,a,b,0,1,p\r2,c,d,0,1,q\r"), {{u"1", u"a", u"b", u"0", u"1", u"p2"}}, ""},
      {"unclosed quote",
       le(u"1,\"abc,def,0,1,p\r\n2,c,d,0,1,q\r\n"),
       {{u"1", u"abc,def,0,1,p", u"", u"0", u"1", u""}, {u"2", u"c", u"d", u"0", u"1", u"q"}},
       ""},
      {"quotes",
       le(u"1,\"a\"\"b\",\"\"\"\",0,1,\"\"\"x\"\"\"\r\n"),
       {{u"1", u"a\"b", u"\"", u"0", u"1", u"\"x\""}},
       ""},
      {"mark inside an unquoted field",  // opens quoting: the separators after it are text
       le(u"2,a\"b,,,,\"\"\r\n"),
       {{u"2", u"a\"b,,,,\"", u"", u"0", u"1", u""}},
       ""},
      {"empty title", le(u"1,,03:25,0,1,p\r\n"), {{u"1", u"", u"03:25", u"0", u"1", u"p"}}, ""},
      {"bad number",
       le(u"1,a,b,0,1,p\r\nx,c,d,0,1,q\r\n3,e,f,0,1,r\r\n"),
       {{u"1", u"a", u"b", u"0", u"1", u"p"}, {u"0", u"", u"", u"0", u"1", u""}},
       "'x' is not a valid floating point value"},
      {"bad icon",
       le(u"1,a,b,z,1,p\r\n"),
       {{u"1", u"a", u"b", u"0", u"1", u""}},
       "'z' is not a valid integer value"},
      {"stored numbers kept", le(u"7.5,a\r\n"), {{u"7.5", u"a", u"", u"0", u"1", u""}}, ""},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    fill({kRow1});  // the load replaces what was there
    const std::string path = dir.write("case.brl", c.bytes);
    if (c.error.empty()) {
      EXPECT_NO_THROW(load(path));
    } else {
      try {
        load(path);
        ADD_FAILURE() << "no conversion error";
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message, c.error);
      }
    }
    EXPECT_EQ(rows(), c.expected);
  }
}

// The writer puts the mark, then one CR LF line per row with the fields quoted only where needed.
TEST_F(GridTextFileTest, SavesByteForByte) {
  const std::string path = dir.file("out.brl");
  // The grid has no rows yet, so the file is the mark alone.
  save(path);
  EXPECT_EQ(readFileBytes(path), "\xFF\xFE");

  // Covers the fields that differ from kLines: a quotation mark forces quoting, while an empty
  // field and outer blanks are written bare.
  fill({kRow1, kRow2, {u"3", u"a\"b", u"", u"0", u"1", u" lead and trail "}});
  save(path);
  EXPECT_EQ(readFileBytes(path), le(kLines + u"3,\"a\"\"b\",,0,1, lead and trail \r\n"));
}

// Quoting doubles quotation marks and encloses fields that hold the separator or one.
TEST(QuoteField, QuotesOnlyWhatNeedsIt) {
  // Only the separator in use matters: "a,b" stays bare when the separator is a semicolon.
  const struct {
    QString text;
    QChar separator;
    QString written;
  } cases[] = {
      {"Rock, Paper", ',', "\"Rock, Paper\""},
      {"a\"b", ',', "\"a\"\"b\""},
      {"\"", ',', "\"\"\"\""},
      {"", ',', ""},
      {" x ", ',', " x "},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuoteField(c.text, c.separator), c.written) << c.text.toStdString();
}

// Random rows, quotation marks, separators, blanks and surrogates included, read back unchanged.
TEST_F(GridTextFileTest, RoundTripOfRandomRows) {
  // The fixed seed gives the same rows on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  // Characters are picked by code unit, so the two halves of U+1F3B5 can turn up apart or in the
  // wrong order. CR and LF are left out because saving turns them into blanks, which would break
  // the comparison.
  const std::u16string alphabet = u"ab ,\"'\u00E9\u20AC\U0001F3B5\xD800;\t";
  const auto text = [&](size_t maxLength) {
    std::u16string result(random() % (maxLength + 1), u' ');
    for (char16_t& unit : result) unit = alphabet[random() % alphabet.size()];
    return result;
  };
  Rows content;
  for (int i = 0; i < 300; ++i) {
    // text(0) is always empty, so the first field has the form "4.5", a number the first column
    // can convert.
    content.push_back({std::u16string(1, u'1' + random() % 9) + u"." + text(0) + u"5", text(12),
                       text(6), QString::number(random() % 3).toStdU16String(),
                       QString::number(random() % 100).toStdU16String(), text(20)});
  }
  fill(content);
  // Taken from the grid rather than from content, so the comparison covers the file round trip
  // alone and not what setting a cell may do to its text.
  const Rows before = rows();
  const std::string path = dir.file("round.brl");
  save(path);
  grid.ClearRows();
  load(path);
  EXPECT_EQ(rows(), before);
}

// CR and LF inside a field are written as blanks, so the rows read back one for one.
TEST_F(GridTextFileTest, LineBreaksInFieldsBecomeBlanks) {
  // Each CR or LF becomes one blank of its own, so "two\r\nlines" comes back with two blanks.
  fill({{u"1", u"two\r\nlines", u"00:01", u"0", u"1", u"/a\nb"},
        {u"2", u"cr\ronly", u"", u"0", u"1", u""}});
  const std::string path = dir.file("breaks.brl");
  save(path);
  EXPECT_EQ(readFileBytes(path), le(u"1,two  lines,00:01,0,1,/a b\r\n2,cr only,,0,1,\r\n"));
  load(path);
  EXPECT_EQ(rows(), (Rows{{u"1", u"two  lines", u"00:01", u"0", u"1", u"/a b"},
                          {u"2", u"cr only", u"", u"0", u"1", u""}}));
}

// Files that cannot be opened or read raise the input/output error, and the grid is empty.
TEST_F(GridTextFileTest, LoadErrors) {
  fill({kRow1});
  try {
    load(dir.file("missing.brl"));
    ADD_FAILURE();
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message, "File not found");
    EXPECT_EQ(error.ErrorCode, ENOENT);
  }
  EXPECT_EQ(grid.RowCount(), 0);
}

// Only a regular file of at most 256 MB is read: a folder, a FIFO (whose open must not wait for a
// writer), a device, also behind a symbolic link, and a larger file raise a clear error before a
// byte is read, and the grid is empty.
TEST_F(GridTextFileTest, OnlyRegularFilesUpTo256MBAreRead) {
  const std::string fifo = dir.file("fifo.brl");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir.file("zero.brl");
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string large = dir.write("large.brl", "");
  ASSERT_EQ(truncate(large.c_str(), kMaxTextFileBytes + 1), 0);  // sparse: no disk used

  // Should the open of the FIFO ever wait for a writer, this one ends the wait (the load then
  // reads an empty file and the check below fails) instead of hanging the test.
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int i = 0; i < 1000 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (i < 200) continue;
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  });
  const struct {
    std::string path;
    std::string reason;
    int code;
  } cases[] = {
      {dir.path(), "Not a regular file", EISDIR},
      {fifo, "Not a regular file", EINVAL},
      {zero, "Not a regular file", EINVAL},
      {"/dev/null", "Not a regular file", EINVAL},
      {large, "The file is larger than 256 MB", EFBIG},
  };
  for (const auto& c : cases) {
    fill({kRow1});
    try {
      load(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Message, "Cannot open file \"" + c.path + "\". " + c.reason);
      EXPECT_EQ(error.ErrorCode, c.code);
    }
    EXPECT_EQ(grid.RowCount(), 0);
  }
  done = true;
  writer.join();
}

// A file of more rows than the cap raises a clear error and loads nothing, whether its line breaks
// alone are too many or its last, unended line is the row too many; the cap itself loads.
TEST_F(GridTextFileTest, RowsBeyondTheCapAreRefused) {
  const struct {
    const char* name;
    std::u16string lines;
    int rows;  // -1: refused
  } cases[] = {
      {"at the cap", u"1,a\r\n2,b\r\n", 2},
      {"at the cap, last line unended", u"1,a\r\n2,b", 2},
      {"an unended row too many", u"1,a\r\n2,b\r\n3", -1},
      {"line breaks too many", u"\r\n\r\n\r\n", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("capped.brl", le(c.lines));
    fill({kRow1});
    try {
      TCustomGridViewControl::LoadFromTextFile(grid, path, ',', 2);
      EXPECT_EQ(grid.RowCount(), c.rows);
    } catch (const EInOutError& error) {
      EXPECT_EQ(c.rows, -1);
      EXPECT_EQ(error.Message, "Cannot open file \"" + path + "\". The file has more than 2 rows");
      EXPECT_EQ(error.ErrorCode, EFBIG);
      EXPECT_EQ(grid.RowCount(), 0);
    }
  }
}

// A target that cannot be written raises the input/output error and changes nothing.
TEST_F(GridTextFileTest, SaveErrorsChangeNothing) {
  fill({kRow1});
  try {
    save(dir.file("no/such/folder.brl"));
    ADD_FAILURE();
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Message, "File not found");
  }
  const std::string folder = dir.file("folder.brl");
  std::filesystem::create_directory(folder);
  try {
    save(folder);
    ADD_FAILURE();
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode, EISDIR);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  if (geteuid() != 0) {  // root writes read-only files anyway
    const std::string locked = dir.write("locked.brl", "old");
    chmod(locked.c_str(), 0444);
    try {
      save(locked);
      ADD_FAILURE();
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Message, "File access denied");
    }
    EXPECT_EQ(readFileBytes(locked), "old");
  }
  // Counts what remains in the folder: folder.brl, plus locked.brl when not run as root. A
  // leftover temporary file would raise the count.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names.size(), geteuid() != 0 ? 2u : 1u);
}

// A write that fails half-way (here the file size limit) keeps the old file whole and leaves no
// temporary file behind.
TEST_F(GridTextFileTest, FailedWriteKeepsTheOldFile) {
  const std::string path = dir.write("list.brl", le(kLines));
  Rows big;
  // Each row takes 37 code units with its CR LF, or 74 bytes, so 2000 rows need about 148,000
  // bytes, far above the 4096 allowed below.
  for (int i = 0; i < 2000; ++i) big.push_back(kRow1);
  fill(big);

  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. With it ignored, the write that passes the limit fails
  // with EFBIG instead, which save can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
  // limit again.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  try {
    save(path);
    // Records the failure without leaving the test, so the limit and the handler are still
    // restored below.
    ADD_FAILURE();
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode, EFBIG);
  }
  // The limit applies to the whole process and would otherwise hit files written by later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(readFileBytes(path), le(kLines));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files, (void)entry;
  EXPECT_EQ(files, 1);
}

// Replacing a file keeps its permissions, and saving through a symbolic link writes its target.
TEST_F(GridTextFileTest, SaveKeepsModeAndLinks) {
  const std::string real = dir.write("real.brl", "old");
  chmod(real.c_str(), 0640);
  const std::string link = dir.file("link.brl");
  std::filesystem::create_symlink(real, link);
  fill({kRow1});
  save(link);
  // Replacing the link itself would leave a regular file here and the old text in real.brl.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Cuts kLines after its first line feed, which leaves the line for kRow1.
  EXPECT_EQ(readFileBytes(real), le(kLines.substr(0, kLines.find(u'\n') + 1)));
  struct stat info;
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds, leaving the permission bits to
  // compare.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A field of 20 MB that does not convert stops the load with a message that quotes only its
// first 100 characters.
TEST_F(GridTextFileTest, HugeBadFieldGivesAShortMessage) {
  const std::string path = dir.write("huge.brl", std::string(20 << 20, 'x') + ",t\r\n");
  try {
    load(path);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message,
              "'" + std::string(100, 'x') + "...' is not a valid floating point value");
  }
  EXPECT_EQ(grid.RowCount(), 1);
}

// Units that are no valid UTF-16, such as the bytes a path cell holds for a name that is not
// UTF-8, are written and read back unit for unit.
TEST_F(GridTextFileTest, LoneSurrogatesRoundTrip) {
  const Row row = {u"1", u"caf\u00E9", u"", u"0", u"1", u"/m/caf\xDCE9\xD800.wav"};
  fill({row});
  const std::string path = dir.file("units.brl");
  save(path);
  grid.ClearRows();
  load(path);
  EXPECT_EQ(rows(), Rows{row});
  EXPECT_EQ(grid.GetCellPath(pcPath, 0), "/m/caf\xE9\xEF\xBF\xBD.wav");
}

// A save never replaces anything but a regular file: a device behind a link, a FIFO and a folder
// raise a clear error and stay as they were, and so does a link that another user planted in a
// shared sticky folder.
TEST_F(GridTextFileTest, SaveRefusesWhatIsNoRegularFile) {
  fill({kRow1});
  const std::string toNull = dir.file("null.brl");
  std::filesystem::create_symlink("/dev/null", toNull);
  const std::string fifo = dir.file("fifo.brl");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder.brl");
  std::filesystem::create_directory(folder);
  const std::string shared = dir.file("shared");
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 01777);
  const std::string victim = dir.write("victim.brl", "old");
  const std::string planted = shared + "/planted.brl";
  std::filesystem::create_symlink(victim, planted);
  const bool plantedByOther = lchown(planted.c_str(), 65534, 65534) == 0 && geteuid() != 65534;

  const struct {
    std::string path;
    std::string reason;
    int code;
  } cases[] = {
      {toNull, "Not a regular file", EINVAL},
      {fifo, "Not a regular file", EINVAL},
      {folder, "Not a regular file", EISDIR},
      {planted, "It is a symbolic link of another user in a shared folder", EACCES},
  };
  for (const auto& c : cases) {
    if (c.path == planted && !plantedByOther) continue;  // lchown needs privileges
    try {
      save(c.path);
      ADD_FAILURE() << c.path << " was written";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Message, "Cannot create file \"" + c.path + "\". " + c.reason);
      EXPECT_EQ(error.ErrorCode, c.code);
    }
  }
  struct stat info;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(readFileBytes(victim), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
}
