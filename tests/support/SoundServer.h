#pragma once

// The sound server of the test or benchmark run, as a PULSE_SERVER address: $PULSE_SERVER when set,
// else the socket in the run's $XDG_RUNTIME_DIR; empty when there is none. Taken when the program
// loads, before any test points XDG_RUNTIME_DIR at a folder of its own.

#include <string>

const std::string& SoundServerAddress();
