#pragma once

// A first instance's windows over a program folder of the test's own: the state record starts
// fresh, every message box is recorded (and answered by `answer`), and the windows are destroyed
// at the end. Mixer 0 is a detached one (kDetachedMixerConfig), so that the start-up never writes
// the system master volume; the tests of the master volume choose another before startPlayer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlsaConfig.h"
#include "TempDir.h"
#include "ui/MessageBox.h"

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the six windows (the start-up sequence runs) and shows the main window; parameters
  // are the command-line parameters, recorded as the program entry records them.
  void startPlayer(const std::vector<std::string>& parameters = {});
  // Destroys the windows again (without a close) and sets the state record back to its start, so
  // that a table of starts can run in one test.
  void stopPlayer();
  // The settings file of the program folder.
  std::string settingsPath() const;
  void writeSettings(const std::string& text) const;
  // Mixer 0 as the system's own master volume, or as the control device of an ALSA configuration.
  void useSystemMixer();
  void useMixerConfig(const std::string& alsaConfig);

  TempDir folder;
  std::vector<std::string> errors;         // texts of the error boxes shown, in order
  std::vector<std::string> confirmations;  // texts of the Yes/No boxes shown
  int answer = mrNo;                       // the answer to every Yes/No box

 private:
  bool started_ = false;
  std::unique_ptr<AlsaConfig> mixerConfig_;
};
