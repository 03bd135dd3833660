#include "winapi/AtomTable.h"

#include <gtest/gtest.h>

namespace {

// Table bytes built field by field; a long length is a zero byte and a u16 of length.
std::string entry(std::uint16_t atom, std::uint32_t references, const std::string& name,
                  bool longLength = false) {
  std::string bytes;
  bytes += char(atom & 0xFF);
  bytes += char(atom >> 8);
  for (int i = 0; i < 4; ++i) bytes += char((references >> (8 * i)) & 0xFF);
  if (longLength) {
    bytes += '\0';
    bytes += char(name.size() & 0xFF);
    bytes += char(name.size() >> 8);
  } else {
    bytes += char(name.size());
  }
  return bytes + name;
}

std::string table(std::uint32_t count, const std::string& entries) {
  std::string bytes = "QMAT";
  for (int i = 0; i < 4; ++i) bytes += char((count >> (8 * i)) & 0xFF);
  return bytes + entries;
}

}  // namespace

// Atoms start at 0xC000, one name keeps one atom while references remain, and names compare
// byte for byte.
TEST(AtomTable, AddAndDeleteCountReferences) {
  TAtomTable atoms;
  const std::uint16_t a = AddAtom(atoms, " a.mp3");
  EXPECT_EQ(a, kFirstStringAtom);
  EXPECT_EQ(AddAtom(atoms, " a.mp3"), a);
  const std::uint16_t upper = AddAtom(atoms, " A.mp3");
  EXPECT_EQ(upper, kFirstStringAtom + 1);
  EXPECT_TRUE(DeleteAtom(atoms, a));
  ASSERT_NE(FindAtom(atoms, a), nullptr);
  EXPECT_TRUE(DeleteAtom(atoms, a));
  EXPECT_EQ(FindAtom(atoms, a), nullptr);
  EXPECT_FALSE(DeleteAtom(atoms, a));
  // The freed atom is handed out again.
  EXPECT_EQ(AddAtom(atoms, "b"), a);
}

// Names of 1 to 4,096 bytes without a zero byte are atoms; others and a full table give 0.
TEST(AtomTable, RefusedNamesAndFullTable) {
  TAtomTable atoms;
  EXPECT_EQ(AddAtom(atoms, ""), 0);
  EXPECT_EQ(AddAtom(atoms, std::string(4097, 'x')), 0);
  EXPECT_EQ(AddAtom(atoms, std::string("a\0b", 3)), 0);
  EXPECT_NE(AddAtom(atoms, std::string(4096, 'x')), 0);
  for (int i = 1; i <= kLastStringAtom - kFirstStringAtom; ++i)
    ASSERT_NE(AddAtom(atoms, std::to_string(i)), 0) << i;
  EXPECT_EQ(AddAtom(atoms, "one too many"), 0);
  EXPECT_NE(AddAtom(atoms, "1"), 0);
}

// A table written is read back unchanged; names up to 255 bytes keep the one-byte length.
TEST(AtomTable, FileRoundTrip) {
  const TAtomTable atoms = {{0xC000, 2, " C:\\Music\\a.mp3"},
                            {0xFFFF, 1, std::string(255, 'z')},
                            {0xC001, 1, std::string(256, 'y')},
                            {0xC002, 1, std::string(4096, 'x')}};
  const std::string bytes = WriteAtomTable(atoms);
  EXPECT_EQ(bytes, table(4, entry(0xC000, 2, " C:\\Music\\a.mp3") +
                                entry(0xFFFF, 1, std::string(255, 'z')) +
                                entry(0xC001, 1, std::string(256, 'y'), true) +
                                entry(0xC002, 1, std::string(4096, 'x'), true)));
  EXPECT_EQ(ReadAtomTable(bytes), atoms);
  EXPECT_EQ(ReadAtomTable(table(0, "")), TAtomTable{});
}

// Bytes that are not exactly a table read as no table.
TEST(AtomTable, CorruptFilesAreRefused) {
  const std::string good = entry(0xC000, 1, "a");
  const std::string corrupt[] = {
      "",
      "QMA",
      "XMAT" + table(0, "").substr(4),
      table(1, ""),                                       // entry missing
      table(1, good.substr(0, good.size() - 1)),          // name cut short
      table(1, good + "x"),                               // trailing byte
      table(1, entry(0xBFFF, 1, "a")),                    // integer atom range
      table(1, entry(0xC000, 0, "a")),                    // no reference
      table(1, entry(0xC000, 1, "")),                     // empty name
      table(1, entry(0xC000, 1, std::string("a\0", 2))),  // zero byte in name
      table(2, good + entry(0xC000, 1, "b")),             // atom twice
      table(2, good + entry(0xC001, 1, "a")),             // name twice
      table(1, entry(0xC000, 1, "a", true)),              // long length for a short name
      table(1, entry(0xC000, 1, std::string(255, 'a'), true)),
      table(1, entry(0xC000, 1, std::string(4097, 'a'), true)),  // name too long
      table(0x4001, ""),                                         // more entries than atoms
  };
  for (const std::string& bytes : corrupt) EXPECT_FALSE(ReadAtomTable(bytes)) << bytes;
}
