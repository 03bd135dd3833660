/*
 * Maps each named mutex to an flock on a lock file of its own. CreateMutexA turns the name into a
 * path, opens the file, tries the lock without waiting and stores the descriptor in a process-wide
 * table, whose key is the handle. CloseHandle takes the descriptor out of the table and lets it
 * close, which drops the lock.
 */
#include "winapi/NamedMutex.h"

#include <sys/file.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/FileDescriptor.h"
#include "winapi/LastError.h"
#include "winapi/PerUserFolder.h"

namespace {

constexpr size_t kMaxNameLength = 200;

// Open lock files by handle value; a handle is a number, never a pointer to anything.
struct HandleTable {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, FileDescriptor> files;
  // Starts at 1 so that no handle equals the null that reports failure; numbers are not reused, so
  // a closed handle stays unknown.
  std::uintptr_t next = 1;
};

HandleTable& handles() {
  static HandleTable table;
  return table;
}

HANDLE addHandle(FileDescriptor file) {
  HandleTable& table = handles();
  std::lock_guard<std::mutex> guard(table.lock);
  const std::uintptr_t id = table.next++;
  table.files.emplace(id, std::move(file));
  return reinterpret_cast<HANDLE>(id);
}

}  // namespace

HANDLE CreateMutexA(PVOID lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName) {
  if (lpMutexAttributes != nullptr || !bInitialOwner || lpName == nullptr ||
      std::strlen(lpName) > kMaxNameLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string path = PerUserPath("mutex-", lpName, ".lock");
  if (path.empty()) {
    // An empty name gives an empty path too, so it is told apart here from a refused folder.
    SetLastError(lpName[0] == '\0' ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  FileDescriptor file = OpenPerUserLockFile("the lock file", path);
  if (!file.valid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int locked;
  do {
    // The lock belongs to the open file, not the process: a second CreateMutexA for the same name
    // in this process also gets EWOULDBLOCK.
    locked = flock(file.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno != EWOULDBLOCK) {
    RefusePerUserEntry("the lock file", path, std::string("cannot be locked: ") + strerror(errno));
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HANDLE handle = addHandle(std::move(file));
  // Set last, so that no earlier step can overwrite the code the caller reads to learn whether it
  // owns the mutex.
  SetLastError(locked == 0 ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return handle;
}

BOOL CloseHandle(HANDLE hObject) {
  HandleTable& table = handles();
  FileDescriptor file;  // closed once the table is unlocked
  {
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.files.find(reinterpret_cast<std::uintptr_t>(hObject));
    if (found == table.files.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    file = std::move(found->second);
    table.files.erase(found);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
