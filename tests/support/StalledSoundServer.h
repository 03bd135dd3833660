#pragma once

// A sound server that has stopped answering, as one stopped with SIGSTOP or hung on a stalled
// device looks to its clients: a Unix socket that takes every connection and never reads or
// replies. Point PULSE_SERVER at Address() for the code under test.

#include <string>

#include "TempDir.h"

class StalledSoundServer {
 public:
  StalledSoundServer();
  ~StalledSoundServer();
  StalledSoundServer(const StalledSoundServer&) = delete;
  StalledSoundServer& operator=(const StalledSoundServer&) = delete;

  // "unix:<socket path>", the form PULSE_SERVER takes.
  std::string Address() const;

 private:
  TempDir folder_;
  std::string socketPath_;
  int socket_ = -1;
};
