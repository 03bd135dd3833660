/*
 * Stores text and value pairs that SetSorted can put, and AddObject then keeps, in CompareText
 * order. Find branches on sorted_, since its binary search works only on ordered items.
 */
#include "base/StringList.h"

#include <algorithm>

#include "base/Exceptions.h"

void TStringList::checkIndex(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
}

const std::string& TStringList::Strings(int index) const {
  checkIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

std::intptr_t TStringList::Objects(int index) const {
  checkIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

int TStringList::AddObject(const std::string& text, std::intptr_t object) {
  if (!sorted_) {
    items_.push_back({text, object});
    return Count() - 1;
  }
  int index;
  // Find sets index even when it returns false, so it must run whatever duplicates_ says; an
  // accepted duplicate goes in front of its equals.
  if (Find(text, index) && duplicates_ == dupError) {
    throw EListError("String list does not allow duplicates");
  }
  items_.insert(items_.begin() + index, {text, object});
  return index;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted && !sorted_) {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
  }
  sorted_ = sorted;
}

bool TStringList::Find(std::string_view text, int& index) const {
  if (!sorted_) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& item) {
      return CompareText(item.text, text) == 0;
    });
    index = static_cast<int>(found - items_.begin());
    return found != items_.end();
  }
  // The first item not less than text: in "a", "c", looking for "b" gives index 1 and false, as
  // "c" differs.
  const auto found = std::lower_bound(
      items_.begin(), items_.end(), text,
      [](const Item& item, std::string_view wanted) { return CompareText(item.text, wanted) < 0; });
  index = static_cast<int>(found - items_.begin());
  return found != items_.end() && CompareText(found->text, text) == 0;
}
