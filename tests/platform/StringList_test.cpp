#include "base/StringList.h"

#include <gtest/gtest.h>

#include "base/Exceptions.h"

namespace {

std::string listError(const TStringList& list, int index) {
  try {
    list.Strings(index);
  } catch (const EListError& error) {
    return error.Message;
  }
  return "no error";
}

}  // namespace

// An index outside the list raises the index error naming the index.
TEST(StringList, IndexOutsideTheListRaises) {
  TStringList list;
  list.Add("a");
  EXPECT_EQ(listError(list, -1), "List index out of bounds (-1)");
  EXPECT_EQ(listError(list, 1), "List index out of bounds (1)");
  EXPECT_THROW(list.Objects(5), EListError);
  EXPECT_EQ(list.Strings(0), "a");
}

// An unsorted list keeps the order of adding and accepts duplicates.
TEST(StringList, UnsortedListKeepsOrderAndDuplicates) {
  TStringList list;
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("a"), 1);
  EXPECT_EQ(list.Add("b"), 2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "b");
  EXPECT_EQ(list.Strings(1), "a");
  int index = -1;
  EXPECT_TRUE(list.Find("A", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// A sorted list orders and finds texts with ASCII case folded and refuses duplicates with dupError.
TEST(StringList, SortedListFindsIgnoringCaseAndRefusesDuplicates) {
  TStringList list;
  list.SetDuplicates(dupError);
  list.SetSorted(true);
  list.AddObject("TIT2", 47);
  list.AddObject("apic", 2);
  list.AddObject("Tpe1", 61);
  EXPECT_EQ(list.Strings(0), "apic");
  EXPECT_EQ(list.Strings(1), "TIT2");
  EXPECT_EQ(list.Strings(2), "Tpe1");
  int index = -1;
  ASSERT_TRUE(list.Find("tpe1", index));
  EXPECT_EQ(list.Objects(index), 61);
  EXPECT_FALSE(list.Find("TIT", index));
  EXPECT_EQ(index, 1);
  try {
    list.Add("tit2");
    FAIL() << "duplicate accepted";
  } catch (const EListError& error) {
    EXPECT_EQ(error.Message, "String list does not allow duplicates");
  }
  EXPECT_EQ(list.Count(), 3);
}

// Switching sorting on sorts what the list holds.
TEST(StringList, SortingOnSortsPresentTexts) {
  TStringList list;
  list.Add("b");
  list.Add("C");
  list.Add("a");
  list.SetSorted(true);
  EXPECT_EQ(list.Strings(0), "a");
  EXPECT_EQ(list.Strings(1), "b");
  EXPECT_EQ(list.Strings(2), "C");
}

// Only ASCII letters are folded; other bytes compare by value.
TEST(StringList, CompareTextFoldsAsciiOnly) {
  EXPECT_EQ(CompareText("ABC", "abc"), 0);
  EXPECT_LT(CompareText("ab", "abc"), 0);
  EXPECT_GT(CompareText("b", "A"), 0);
  EXPECT_NE(CompareText("\xC4", "\xE4"), 0);
  EXPECT_LT(CompareText("Z", "\x80"), 0);
}
