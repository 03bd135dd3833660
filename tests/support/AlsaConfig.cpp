/*
 * Builds ALSA control configurations as text and puts one in force for an object's lifetime
 * through ALSA_CONFIG_PATH. The constructor notes the variable's earlier state before overwriting
 * it and the destructor puts that state back, so objects whose lives overlap must end in reverse
 * order of creation.
 */
#include "AlsaConfig.h"

#include <cstdlib>

const char kDetachedMixerConfig[] =
    "ctl.!default { type pulse device \"brindle-detached-mixer\" }\n";

const char kNoPlaybackVolumeConfig[] =
    "ctl.!default {\n"
    "  type remap\n"
    "  child { type pulse device \"brindle-detached-mixer\" }\n"
    "  remap {\n"
    "    \"name='Master Playback Volume'\" \"name='Master Capture Volume'\"\n"
    "    \"name='Master Playback Switch'\" \"name='Master Capture Switch'\"\n"
    "  }\n"
    "}\n";

std::string SinkMixerConfig(const std::string& sink, const std::string& renamedMaster) {
  const std::string pulse = "{ type pulse device \"" + sink + "\" }";
  if (renamedMaster.empty()) return "ctl.!default " + pulse + "\n";
  return "ctl.!default {\n  type remap\n  child " + pulse +
         "\n  remap {\n    \"name='Master Playback Volume'\" \"name='" + renamedMaster +
         " Playback Volume'\"\n    \"name='Master Playback Switch'\" \"name='" + renamedMaster +
         " Playback Switch'\"\n  }\n}\n";
}

AlsaConfig::AlsaConfig(const std::string& text) {
  const char* previous = std::getenv("ALSA_CONFIG_PATH");
  // An unset variable is told apart from an empty one, because the destructor must remove the
  // first and restore the second.
  hadPrevious_ = previous != nullptr;
  if (hadPrevious_) previous_ = previous;
  setenv("ALSA_CONFIG_PATH", folder_.write("alsa.conf", text).c_str(), 1);
}

AlsaConfig::~AlsaConfig() {
  if (hadPrevious_)
    setenv("ALSA_CONFIG_PATH", previous_.c_str(), 1);
  else
    unsetenv("ALSA_CONFIG_PATH");
}
