#include "media/MediaBackend.h"

#include <dlfcn.h>

#include <QtGlobal>

#include "base/Exceptions.h"
#include "base/ProgramFolder.h"

namespace {

struct Loaded {
  const TMediaBackend* backend = nullptr;
  std::string failure;
};

Loaded find() {
  const std::string path = RunningProgramFolder() + kMediaBackendFileName;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return {nullptr, dlerror()};
  // Never unloaded: its threads may still run when the program ends.
  const auto entry =
      reinterpret_cast<decltype(&BrindleMediaBackend)>(dlsym(library, "BrindleMediaBackend"));
  if (entry == nullptr) return {nullptr, path + ": no entry point"};
  return {entry(), {}};
}

// Said once on the error output: the files that need the library are skipped or refused quietly.
Loaded load() {
  Loaded loaded = find();
  if (loaded.backend == nullptr)
    qWarning("The media library cannot be loaded: %s", loaded.failure.c_str());
  return loaded;
}

}  // namespace

const TMediaBackend& MediaBackend() {
  static const Loaded loaded = load();
  if (loaded.backend == nullptr)
    throw EMCIDeviceError("The media library cannot be loaded: " + loaded.failure);
  return *loaded.backend;
}
