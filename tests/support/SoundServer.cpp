/*
 * Looks up the sound server's address once, during static initialisation, and returns that stored
 * string ever after, whatever happens to the environment later.
 */
#include "SoundServer.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string findSoundServer() {
  if (const char* server = std::getenv("PULSE_SERVER")) return server;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  const std::string socket = std::string(runtime) + "/pulse/native";
  return std::filesystem::exists(socket) ? "unix:" + socket : std::string();
}

const std::string kSoundServer = findSoundServer();

}  // namespace

const std::string& SoundServerAddress() { return kSoundServer; }
