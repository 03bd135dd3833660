#pragma once

#include <string>

// The settings file: the program's folder with its final "/" followed by "/data/qmbr.ini".
std::string SettingsFilePath();
