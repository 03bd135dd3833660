#pragma once

#include <string>

// The folder of the running program file, with its final "/". Settings, playlists and the shell
// library live in folders beside it.
std::string ProgramFolder();

// The folder the running program file really is in, with its final "/", whatever tests point
// ProgramFolder() at: where the program's own libraries are.
std::string RunningProgramFolder();

// The running program file's full path: ProgramFolder() followed by the program file's name.
std::string ProgramFilePath();

// Tests run the player from their own folders; this points ProgramFolder() elsewhere (a folder
// path with or without its final "/"; empty restores the program's own folder).
void SetProgramFolderForTesting(const std::string& folder);
