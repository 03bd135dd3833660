#include "PlayerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Settings.h"
#include "ProgramFolder.h"

void PlayerFixture::SetUp() {
  std::filesystem::create_directories(folder.file("data"));
  std::filesystem::create_directories(folder.file("playlists"));
  SetProgramFolderForTesting(folder.path());
  // The window registers its class for second starts in a per-user folder of this test's own.
  std::filesystem::create_directories(folder.file("runtime"));
  std::filesystem::permissions(folder.file("runtime"), std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", folder.file("runtime").c_str(), 1);
  PlayerState = InitialPlayerState();
  SetMessageBoxHook([this](TMessageBoxKind kind, const std::string& text) {
    (kind == TMessageBoxKind::Error ? errors : confirmations).push_back(text);
    return kind == TMessageBoxKind::Error ? int(mrOk) : answer;
  });
}

void PlayerFixture::TearDown() {
  if (started_) DestroyForms();
  SetMessageBoxHook(nullptr);
  SetProgramFolderForTesting("");
}

void PlayerFixture::startPlayer() {
  CreateForms();
  ShowMainForm();
  started_ = true;
}

std::string PlayerFixture::settingsPath() const { return SettingsFilePath(); }

void PlayerFixture::writeSettings(const std::string& text) const {
  std::ofstream(settingsPath(), std::ios::binary) << text;
}
