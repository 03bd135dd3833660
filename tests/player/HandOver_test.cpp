#include <gtest/gtest.h>

#include <filesystem>

#include "BR_HandOver.h"
#include "GlobalAtoms.h"
#include "TempDir.h"

namespace {

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  }
  TempDir runtime;
};

TMessage message(WPARAM length, ATOM atom) { return {0x465, length, atom, 0}; }

}  // namespace

// The handed-over text loses its first blank only, and is read within the length given.
TEST_F(HandOverTest, TextOfTheAtomLessItsFirstBlank) {
  const struct {
    const char* name;
    WPARAM length;
    const char* text;
  } cases[] = {
      {" /music/a.mp3", 13, "/music/a.mp3"},
      {" a.mp3 b.mp3", 12, "a.mp3 b.mp3"},
      {"  two blanks", 12, " two blanks"},
      {"no blank", 8, "no blank"},
      {" ", 1, ""},
      {" /music/a.mp3", 4, "/mu"},                // never more than wParam characters
      {" /music/a.mp3", 100000, "/music/a.mp3"},  // a huge wParam reads what the atom holds
  };
  for (const auto& c : cases) {
    const ATOM atom = GlobalAddAtomA(c.name);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(HandedOverText(message(c.length, atom)), c.text) << c.name;
    GlobalDeleteAtom(atom);
  }
}

// Atom 0 and an atom nobody added hand over nothing.
TEST_F(HandOverTest, NoTextForAMissingAtom) {
  EXPECT_EQ(HandedOverText(message(10, 0)), "");
  EXPECT_EQ(HandedOverText(message(10, 0xC123)), "");
}
