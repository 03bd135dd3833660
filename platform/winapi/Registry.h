#pragma once

// The registry class over a small file-backed store. HKEY_LOCAL_MACHINE is a machine-wide folder:
// $BRINDLE_MACHINE_REGISTRY when it names an absolute path, else /etc/qm-brindle/registry, which
// only root may write. A key is a folder under it ("\SOFTWARE\Quillmoor\Brindle" is
// SOFTWARE/Quillmoor/Brindle), a value a small file in its key's folder holding the string's
// bytes: "@" for the key's default value (the empty name), "@" followed by the name for any other.
// Every write replaces its file atomically, so a reader sees the old value or the new one.
//
// Key names come from the program's own constants; still, a key path never leaves the store: its
// components are split at "\" and each must be a plain folder name: not empty, ".", or "..",
// holding no "/" or zero byte, and not beginning with "@", which is the values' mark.

#include <cstdint>
#include <string>

#include "base/Exceptions.h"

// The registry class's error: "Failed to set data for '%s'" with the value's name.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

class TRegistry {
 public:
  TRegistry() = default;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // The root the next OpenKey counts an absolute key from; HKEY_LOCAL_MACHINE at first, and the
  // only root this store has: keys under any other root cannot be opened. Closes the open key.
  HKEY RootKey() const { return rootKey_; }
  void SetRootKey(HKEY rootKey);

  // Opens key: from the root when it begins with "\", else under the open key (the root when none
  // is open). canCreate creates missing folders on the way (mode 0755). False, with no key open,
  // when the key is missing and not to be created, cannot be created, or its path is refused.
  bool OpenKey(const std::string& key, bool canCreate);
  void CloseKey();

  // Writes value as the string value name of the open key; name "" is the default value. Raises
  // ERegistryException when no key is open, name holds "/" or a zero byte, or the file cannot be
  // written.
  void WriteString(const std::string& name, const std::string& value);

  // The folder of HKEY_LOCAL_MACHINE, looked up afresh at every call (without a final "/").
  static std::string MachineFolder();

 private:
  HKEY rootKey_ = HKEY_LOCAL_MACHINE;
  std::string currentFolder_;    // the open key's folder; empty when none is open
  std::string currentRelative_;  // its path under the root, components joined by "/"
};
