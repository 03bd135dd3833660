#include "PlayerFixture.h"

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
