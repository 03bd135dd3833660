#include "winapi/GlobalAtoms.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "base/AtomicFile.h"
#include "base/FileBytes.h"
#include "base/FileDescriptor.h"
#include "winapi/AtomTable.h"
#include "winapi/LastError.h"
#include "winapi/PerUserFolder.h"

namespace {

// Largest file a full table can make (an entry: atom, references, a length of at most three bytes,
// the name); anything longer is not a table.
constexpr size_t kMaxTableFileSize =
    8 + (kLastStringAtom - kFirstStringAtom + 1) * (9 + kMaxAtomNameLength);

// A missing, unreadable or damaged table file reads as the empty table.
TAtomTable readTable(const std::string& path) {
  try {
    return ReadAtomTable(ReadFileBytes(path, kMaxTableFileSize)).value_or(TAtomTable{});
  } catch (const EInOutError&) {
    return {};
  }
}

// Runs change on the table under the table's lock and stores the table when change returns true.
// False when the folder is refused or the table cannot be locked or written.
bool changeTable(const std::function<bool(TAtomTable&)>& change) {
  const std::string folder = PerUserFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/atoms";
  const FileDescriptor lock = OpenPerUserLockFile("the atom table's lock file", path + ".lock");
  if (!lock.valid()) return false;
  int locked;
  do {
    locked = flock(lock.get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) return false;
  TAtomTable table = readTable(path);
  if (!change(table)) return true;
  return replaceFileAtomically(path, WriteAtomTable(table)) == 0;
}

}  // namespace

ATOM GlobalAddAtomA(LPCSTR lpString) {
  if (lpString == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string name = lpString;
  ATOM atom = 0;
  const bool stored = changeTable([&](TAtomTable& table) {
    atom = AddAtom(table, name);
    return atom != 0;
  });
  if (!stored) atom = 0;
  if (atom == 0)
    SetLastError(name.empty() || name.size() > kMaxAtomNameLength ? ERROR_INVALID_PARAMETER
                                                                  : ERROR_ACCESS_DENIED);
  return atom;
}

UINT GlobalGetAtomNameA(ATOM nAtom, LPSTR lpBuffer, int nSize) {
  if (lpBuffer == nullptr || nSize < 1) return 0;
  const std::string folder = PerUserFolder();
  if (folder.empty()) return 0;
  const TAtomTable table = readTable(folder + "/atoms");
  const TAtomEntry* entry = FindAtom(table, nAtom);
  if (entry == nullptr) return 0;
  const size_t count = std::min(entry->Name.size(), static_cast<size_t>(nSize) - 1);
  std::memcpy(lpBuffer, entry->Name.data(), count);
  lpBuffer[count] = '\0';
  return static_cast<UINT>(count);
}

ATOM GlobalDeleteAtom(ATOM nAtom) {
  bool deleted = false;
  const bool stored = changeTable([&](TAtomTable& table) {
    deleted = DeleteAtom(table, nAtom);
    return deleted;
  });
  if (stored && deleted) return 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return nAtom;
}
