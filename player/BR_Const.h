#pragma once

// The player's state record and the product's fixed texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/DateTime.h"

inline constexpr char kProgramVersion[] = "0.8";

namespace brindle_const_detail {
// The two texts one after the other, as a terminated character array made at compile time.
template <std::size_t First, std::size_t Second>
constexpr std::array<char, First + Second - 1> joined(const char (&first)[First],
                                                      const char (&second)[Second]) {
  std::array<char, First + Second - 1> text{};
  for (std::size_t i = 0; i + 1 < First; ++i) text[i] = first[i];
  for (std::size_t i = 0; i < Second; ++i) text[First - 1 + i] = second[i];
  return text;
}
inline constexpr auto kCaption = joined("QM-Brindle v. ", kProgramVersion);
}  // namespace brindle_const_detail

// The main window's caption and the application title for an untitled playlist.
inline constexpr const char* kProgramCaption = brindle_const_detail::kCaption.data();

// All state of the player that is not a control's own. One instance, PlayerState; every window
// reads and writes it directly, on the user-interface thread.
struct TMediaPlayer {
  bool Started = false;      // a track has been started by playback
  bool Paused = false;       // playback is paused
  bool Stopped = false;      // playback was stopped and rewound
  bool Shuffle = false;      // previous and next pick a random row
  bool Repeat = false;       // previous and next wrap around at the ends
  bool Sound = false;        // sound on; false = muted
  bool UsePlaylist = false;  // at the end of a track go on to the next one
  bool FastAdd = false;      // new rows get "--:--" instead of a measured length
  bool SubDirs = false;      // adding a folder includes its subfolders
  std::string LastAddDir;    // folder of the last files or folder added
  std::string LastSaveDir;   // folder of the last playlist opened or saved
  std::string PlaylistFile;  // path of the current playlist file
  bool Untitled = false;     // no file of its own yet; PlaylistFile holds the default path
  bool Modified = false;     // changed since created, loaded or saved
  int32_t Count = 0;         // number of playlist rows
  int32_t Current = -1;      // row of the loaded track; -1 = none
  bool ReadID3v1 = false;    // titles may come from ID3v1 trailers
  bool ReadID3v2 = false;    // titles may come from ID3v2 tags
  int32_t ID3Priority = 0;   // 0 = ID3v1 asked first, any other value = ID3v2 first
  bool WakeArmed = false;    // the wake alarm is armed; never stored
  TDateTime WakeTime = 0;    // alarm time; only hours and minutes are compared
  int32_t WakeOption = 0;    // 1 = play the first row, 2 = play or pause the loaded track
};

extern TMediaPlayer PlayerState;

// The default playlist path: the program's folder with its final "/" followed by
// "/playlists/Playlist.brl".
std::string DefaultPlaylistPath();

// The record as it stands before the start-up sequence: the untitled playlist (default path,
// Untitled, not Modified, no rows, no track), everything else false, 0 or empty.
TMediaPlayer InitialPlayerState();
