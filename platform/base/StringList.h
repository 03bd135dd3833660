#pragma once

// The framework's string list: an indexed list of 8-bit texts, each with an associated value.
// By default unsorted with duplicates allowed. A sorted list keeps its texts in the order of
// CompareText and finds them by binary search.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/AsciiText.h"

// What Add does with a text that a sorted list already holds (letter case ignored).
enum TDuplicates { dupAccept, dupError };

class TStringList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }

  // The text at index; raises EListError "List index out of bounds (<index>)" outside 0..Count-1.
  const std::string& Strings(int index) const;
  // The value stored with the text at index (0 when added by Add); same index error.
  std::intptr_t Objects(int index) const;

  // Appends the text (a sorted list inserts it in order instead) and returns its index. A sorted
  // list with dupError raises EListError "String list does not allow duplicates" for a text it
  // already holds and stays unchanged.
  int Add(const std::string& text) { return AddObject(text, 0); }
  int AddObject(const std::string& text, std::intptr_t object);

  void Clear() { items_.clear(); }

  bool Sorted() const { return sorted_; }
  // Switching sorting on sorts the present texts (equal texts keep their order).
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

  // Looks for text with CompareText. Found: true, index its position. Not found: false, index
  // where a sorted list would insert it (Count for an unsorted one).
  bool Find(std::string_view text, int& index) const;

 private:
  struct Item {
    std::string text;
    std::intptr_t object;
  };
  void checkIndex(int index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = dupAccept;
};
