#include "winapi/GlobalAtoms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RuntimeDir.h"
#include "winapi/LastError.h"

namespace {

// The atom's name as read into a buffer of size bytes; "<untouched>" when nothing was written.
std::string nameOf(ATOM atom, int size, UINT* copied = nullptr) {
  std::string buffer(static_cast<size_t>(std::max(size, 0)) + 1, '#');
  const UINT count = GlobalGetAtomNameA(atom, buffer.data(), size);
  if (copied) *copied = count;
  if (buffer[0] == '#') return "<untouched>";
  return std::string(buffer.c_str());
}

}  // namespace

// The same name gives the same string atom, and the atom lives until its last reference goes.
TEST(GlobalAtoms, ReferenceCounts) {
  RuntimeDir runtime;
  const ATOM atom = GlobalAddAtomA(" C:\\Music\\a.mp3");
  ASSERT_GE(atom, 0xC000);
  EXPECT_EQ(GlobalAddAtomA(" C:\\Music\\a.mp3"), atom);
  EXPECT_NE(GlobalAddAtomA(" c:\\music\\a.mp3"), atom);
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(nameOf(atom, 64), " C:\\Music\\a.mp3");
  EXPECT_EQ(GlobalDeleteAtom(atom), 0);
  EXPECT_EQ(nameOf(atom, 64), "<untouched>");
  EXPECT_EQ(GlobalDeleteAtom(atom), atom);
}

// Reading copies at most size - 1 bytes and a zero, and reports the bytes copied.
TEST(GlobalAtoms, ReadingTruncates) {
  RuntimeDir runtime;
  const ATOM atom = GlobalAddAtomA(" a.mp3 b.mp3");
  struct Case {
    int size;
    std::string text;
    UINT copied;
  };
  const Case cases[] = {{13, " a.mp3 b.mp3", 12},
                        {100, " a.mp3 b.mp3", 12},
                        {12, " a.mp3 b.mp", 11},
                        {2, " ", 1},
                        {1, "", 0},
                        {0, "<untouched>", 0}};
  for (const Case& c : cases) {
    UINT copied = 99;
    EXPECT_EQ(nameOf(atom, c.size, &copied), c.text) << c.size;
    EXPECT_EQ(copied, c.copied) << c.size;
  }
  UINT copied = 99;
  EXPECT_EQ(nameOf(0, 64, &copied), "<untouched>");
  EXPECT_EQ(nameOf(0xC123, 64, &copied), "<untouched>");
  EXPECT_EQ(copied, 0u);
}

// Names of 4,096 bytes (a Linux path and a blank) are atoms and read back whole; longer names and
// the empty name are refused.
TEST(GlobalAtoms, NameLengths) {
  RuntimeDir runtime;
  const std::string longest(4096, 'n');
  const ATOM atom = GlobalAddAtomA(longest.c_str());
  ASSERT_NE(atom, 0);
  EXPECT_EQ(nameOf(atom, 4097), longest);
  EXPECT_EQ(GlobalAddAtomA(std::string(4097, 'n').c_str()), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GlobalAddAtomA(""), 0);
  EXPECT_EQ(GlobalAddAtomA(nullptr), 0);
}

// A table file that is not a table counts as empty and is replaced by the next change.
TEST(GlobalAtoms, CorruptTableFile) {
  RuntimeDir runtime;
  const ATOM atom = GlobalAddAtomA("kept");
  ASSERT_NE(atom, 0);
  runtime.write("qm-brindle/atoms", "QMAT\xff\xff\xff\xff garbage");
  EXPECT_EQ(nameOf(atom, 64), "<untouched>");
  EXPECT_EQ(GlobalDeleteAtom(atom), atom);
  const ATOM fresh = GlobalAddAtomA("fresh");
  ASSERT_NE(fresh, 0);
  EXPECT_EQ(nameOf(fresh, 64), "fresh");
}
