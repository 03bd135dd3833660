#include "winapi/Registry.h"

#include <cstdlib>

#include "base/AtomicFile.h"
#include "base/FileUtils.h"
#include "base/Format.h"

namespace {

constexpr char kDefaultMachineFolder[] = "/etc/qm-brindle/registry";
constexpr char kMachineFolderVariable[] = "BRINDLE_MACHINE_REGISTRY";

bool plainComponent(const std::string& component) {
  return !component.empty() && component != "." && component != ".." &&
         component.find('/') == std::string::npos && component.find('\0') == std::string::npos &&
         component.front() != '@';
}

}  // namespace

std::string TRegistry::MachineFolder() {
  const char* folder = std::getenv(kMachineFolderVariable);
  std::string path = folder && folder[0] == '/' ? folder : kDefaultMachineFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void TRegistry::SetRootKey(HKEY rootKey) {
  CloseKey();
  rootKey_ = rootKey;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const bool absolute = !key.empty() && key.front() == '\\';
  std::string relative = absolute ? std::string() : currentRelative_;
  CloseKey();
  if (rootKey_ != HKEY_LOCAL_MACHINE) return false;
  for (size_t start = absolute ? 1 : 0; start <= key.size();) {
    size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    const std::string component = key.substr(start, end - start);
    if (!plainComponent(component)) return false;
    if (!relative.empty()) relative += '/';
    relative += component;
    start = end + 1;
  }
  const std::string folder = MachineFolder() + "/" + relative;
  if (canCreate ? MakeFolders(folder, 0755) != 0 : PathKindOf(folder) != TPathKind::Folder)
    return false;
  currentFolder_ = folder;
  currentRelative_ = relative;
  return true;
}

void TRegistry::CloseKey() {
  currentFolder_.clear();
  currentRelative_.clear();
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  const bool nameAllowed =
      name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
  if (currentFolder_.empty() || !nameAllowed ||
      replaceFileAtomically(currentFolder_ + "/@" + name, value) != 0)
    throw ERegistryException(Format("Failed to set data for '%s'", name.c_str()));
}
