/*
 * Runs the program's forms inside a test. SetUp redirects the program folder, runtime folder,
 * mixer and message boxes, startPlayer then creates the forms, and TearDown destroys them before
 * it resets the hook, folder and mixer. started_ keeps TearDown from destroying forms that
 * stopPlayer has already destroyed.
 */
#include "PlayerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Settings.h"
#include "SoundServer.h"
#include "base/ProgramFolder.h"
#include "base/ProgramParameters.h"

namespace {

// The windows' per-user folder is each test's own, but the sound server stays the one the run
// started, so that playback reaches it.
void keepSoundServer() {
  if (!SoundServerAddress().empty() && !std::getenv("PULSE_SERVER"))
    setenv("PULSE_SERVER", SoundServerAddress().c_str(), 1);
}

}  // namespace

void PlayerFixture::SetUp() {
  std::filesystem::create_directories(folder.file("data"));
  std::filesystem::create_directories(folder.file("playlists"));
  SetProgramFolderForTesting(folder.path());
  // The window registers its class for second starts in a per-user folder of this test's own.
  std::filesystem::create_directories(folder.file("runtime"));
  std::filesystem::permissions(folder.file("runtime"), std::filesystem::perms::owner_all);
  // Must come before XDG_RUNTIME_DIR changes, since PulseAudio clients otherwise look for their
  // server's socket in that folder.
  keepSoundServer();
  setenv("XDG_RUNTIME_DIR", folder.file("runtime").c_str(), 1);
  PlayerState = InitialPlayerState();
  useMixerConfig(kDetachedMixerConfig);
  SetMessageBoxHook([this](TMessageBoxKind kind, const std::string& text) {
    (kind == TMessageBoxKind::Error ? errors : confirmations).push_back(text);
    // answer is read at each box, so a test can change it between two boxes.
    return kind == TMessageBoxKind::Error ? int(mrOk) : answer;
  });
}

void PlayerFixture::TearDown() {
  if (started_) DestroyForms();
  // The hook holds this fixture's address and must not outlive it.
  SetMessageBoxHook(nullptr);
  SetProgramFolderForTesting("");
  SetProgramParameters({});
  useSystemMixer();
}

void PlayerFixture::startPlayer(const std::vector<std::string>& parameters) {
  SetProgramParameters(parameters);
  CreateForms();
  ShowMainForm();
  started_ = true;
}

void PlayerFixture::stopPlayer() {
  if (started_) DestroyForms();
  started_ = false;
  PlayerState = InitialPlayerState();
}

void PlayerFixture::useSystemMixer() { mixerConfig_.reset(); }

void PlayerFixture::useMixerConfig(const std::string& alsaConfig) {
  // The old configuration has to end first. Assigning over it would set the new path and then run
  // the old destructor, which would put the earlier variable back over it.
  mixerConfig_.reset();
  mixerConfig_ = std::make_unique<AlsaConfig>(alsaConfig);
}

std::string PlayerFixture::settingsPath() const { return SettingsFilePath(); }

void PlayerFixture::writeSettings(const std::string& text) const {
  std::ofstream(settingsPath(), std::ios::binary) << text;
}
