#pragma once

// File-name helpers of the run-time and helper libraries. Paths are 8-bit text (UTF-8) with "/".

#include <sys/types.h>

#include <string>

// The run-time library's test: true when path names an existing entry that is not a folder
// (links followed); false for a folder, a broken link, the empty path or a path that cannot be
// reached.
bool FileExists(const std::string& path);

// The helper library's test, which accepts folders too: true when an entry of that name exists
// (links followed, so a dangling link does not exist). False for the empty path.
bool FileOrFolderExists(const std::string& path);

// What a path names, links followed: nothing (missing, a dangling link, the empty path, a path
// that cannot be reached), a regular file, a folder, or anything else (a pipe, a device, a socket),
// which cannot hold audio or tags and may block whoever opens it.
enum class TPathKind { None, RegularFile, Folder, Other };
TPathKind PathKindOf(const std::string& path);

// A folder only this user may change: an absolute path to a folder of this user that this user
// may create files in and that neither group nor others may write (a session's runtime folder).
bool IsPrivateFolder(const std::string& path);

// Creates path and its missing parents (mkdir -p), each folder it makes with mode. 0 or the
// system's error number; EEXIST when path or a parent is something other than a folder.
int MakeFolders(const std::string& path, mode_t mode);

// Removes the file (never a folder); false when there is none or the system refuses.
bool DeleteFile(const std::string& path);

// path with its extension replaced by extension (which brings its own "." or is empty to drop
// it). The extension is the part of the file name (the text after the last "/") from its last
// "."; a name without one gains extension at its end.
std::string ChangeFileExt(const std::string& path, const std::string& extension);

// The extension of path's file name (the text after the last "/"): from its last "." on, the dot
// included ("/music/a.b.mp3" gives ".mp3", "/music/.brl" gives ".brl"); "" when the name holds
// no ".".
std::string ExtractFileExt(const std::string& path);

// The path from the root folder: path itself when it begins with "/" (or is empty), else the
// current folder, "/" and path, without its "." components. ".." components stay, since dropping
// them with the folder before is wrong where that folder is a symbolic link. path unchanged when
// the current folder cannot be read.
std::string AbsolutePath(const std::string& path);

// The folder part of path with its final "/": everything up to and including the last "/"
// ("/music/a.mp3" gives "/music/"); "" for a path without "/".
std::string ExtractFilePath(const std::string& path);

// The file name of path: the text after its last "/" (all of a path without "/").
std::string ExtractFileName(const std::string& path);

// The folder part of path: everything before its last "/", without that "/", except for the root
// folder, which keeps it ("/music/a.mp3" gives "/music", "/a.mp3" gives "/"). A path without "/"
// gives "".
std::string ExtractFileDir(const std::string& path);
