// The reader of the atom table file, which any process of the user may have left in any state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "winapi/AtomTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::optional<TAtomTable> table = ReadAtomTable(bytes);
  if (!table) return 0;
  // A table reads only from exactly the bytes it writes, and stays a table after changes.
  if (WriteAtomTable(*table) != bytes) std::abort();
  if (!table->empty()) {
    const TAtomEntry first = table->front();
    if (AddAtom(*table, first.Name) != first.Atom && first.References != UINT32_MAX) std::abort();
    DeleteAtom(*table, first.Atom);
  }
  AddAtom(*table, "fuzz");
  // A name of any length the table holds, in the short or the long length form.
  AddAtom(*table, std::string(1 + size % kMaxAtomNameLength, 'x'));
  if (ReadAtomTable(WriteAtomTable(*table)) != table) std::abort();
  return 0;
}
