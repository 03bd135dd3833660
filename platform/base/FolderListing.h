#pragma once

// What adding a folder to the playlist needs of the file system: the files of one folder and its
// subfolders. Names are the bytes the file system holds (8-bit text, not converted); hidden entries
// (names beginning with ".") are left out, and so is everything that is neither a regular file nor
// a folder (sockets, devices, pipes, broken links).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The identity of a folder on this system: every path that leads to one folder (through links or
// bind mounts) gives the same id. A walk keeps the ids it has entered to never enter one twice.
struct TFolderId {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;

  bool operator==(const TFolderId& other) const {
    return Device == other.Device && Inode == other.Inode;
  }
  bool operator!=(const TFolderId& other) const { return !(*this == other); }
  bool operator<(const TFolderId& other) const {
    return Device != other.Device ? Device < other.Device : Inode < other.Inode;
  }
};

// One subfolder found in a folder.
struct TSubfolder {
  std::string Name;     // the entry's name, without the folder's path
  bool IsLink = false;  // the entry is a symbolic link that leads to a folder
  TFolderId Id;         // the folder the entry leads to (the link's target for a link)
};

// The names of the regular files in folder (links to regular files count as files), in ascending
// order of name: ASCII letters compare without regard to case, names equal that way (and all other
// bytes) compare byte by byte, so "a.mp3" < "B.mp3" < "b.mp3" < "c.mp3". Subfolders are not listed.
// Throws EInOutError (ErrorCode = errno) when the folder cannot be read: missing, not a folder, no
// access.
std::vector<std::string> ListFolderFiles(const std::string& folder);

// The subfolders of folder (links that lead to folders included, marked IsLink), never "." or "..",
// in the order the file system returns them. A folder that cannot be read has none: the result is
// empty and nothing is thrown.
std::vector<TSubfolder> ListSubfolders(const std::string& folder);

// The id of the folder at path, links followed; nullopt when path leads to no folder.
std::optional<TFolderId> FolderIdOf(const std::string& path);
