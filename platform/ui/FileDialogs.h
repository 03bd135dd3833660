#pragma once

// The framework's open and save dialogs and its folder browser, over Qt's own file dialog. Tests
// answer every one of them through one hook, as they answer the message boxes; the code under test
// calls them exactly as the program does. Paths are 8-bit text (UTF-8), full paths with "/".

#include <QFlags>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

enum TOpenOption {
  ofOverwritePrompt = 0x01,   // save: choosing an existing file asks before it is replaced
  ofAllowMultiSelect = 0x02,  // open: several files can be chosen at once
  ofPathMustExist = 0x04,     // the folder of every chosen name must exist
  ofFileMustExist = 0x08,     // open: every chosen file must exist
  ofNoReadOnlyReturn = 0x10,  // an existing file that is read-only is refused
  ofEnableSizing = 0x20,      // the dialog can be resized
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

enum class TFileDialogKind { Open, Save, Folder };

// A dialog's settings as it is about to be shown. For the folder browser Title is its caption,
// InitialDir the folder selected at first and Root the root it was given; Filter, DefaultExt and
// Options are empty.
struct TFileDialogSettings {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Title;
  std::string Filter;
  std::string DefaultExt;
  std::string InitialDir;
  std::string Root;
  TOpenOptions Options;
};

// The open dialog. Nothing is shown until Execute.
class TOpenDialog {
 public:
  TOpenDialog() = default;
  TOpenDialog(const TOpenDialog&) = delete;
  TOpenDialog& operator=(const TOpenDialog&) = delete;

  // The window title; empty gives the dialog's own ("Open", "Save As").
  const std::string& Title() const { return settings_.Title; }
  void SetTitle(const std::string& title) { settings_.Title = title; }
  // Pairs of description and patterns, all separated by "|", patterns of one pair by ";":
  // "MP3|*.mp3|WAV|*.wav|All|*.*". The first pair is offered first. Empty: all files.
  const std::string& Filter() const { return settings_.Filter; }
  void SetFilter(const std::string& filter) { settings_.Filter = filter; }
  // Added to a typed name without an extension; "mp3", ".mp3" and "*.mp3" all mean ".mp3".
  const std::string& DefaultExt() const { return settings_.DefaultExt; }
  void SetDefaultExt(const std::string& extension) { settings_.DefaultExt = extension; }
  // The folder the dialog starts in; empty or missing: the current folder.
  const std::string& InitialDir() const { return settings_.InitialDir; }
  void SetInitialDir(const std::string& folder) { settings_.InitialDir = folder; }
  TOpenOptions Options() const { return settings_.Options; }
  void SetOptions(TOpenOptions options) { settings_.Options = options; }

  // Shows the dialog and waits. True when the user confirmed a choice that the options accept:
  // Files then holds the chosen full paths in the dialog's order (one unless ofAllowMultiSelect)
  // and FileName the first of them. False when cancelled; FileName and Files keep their values.
  // A refused choice shows why (the error box, or the Yes/No box of ofOverwritePrompt) and the
  // dialog stays open.
  bool Execute();

  const std::string& FileName() const { return fileName_; }
  const std::vector<std::string>& Files() const { return files_; }

 protected:
  explicit TOpenDialog(TFileDialogKind kind) { settings_.Kind = kind; }

 private:
  TFileDialogSettings settings_;
  std::string fileName_;
  std::vector<std::string> files_;
};

// The save dialog: the open dialog's settings, one name, and ofOverwritePrompt.
class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog() : TOpenDialog(TFileDialogKind::Save) {}
};

// The folder browser: only folders can be chosen. caption: shown as the window title (empty: the
// dialog's own). root: where browsing starts when directory names no folder (the whole tree stays
// open). directory: in, the folder selected at first; out, the chosen folder without a trailing
// "/" (unchanged when cancelled). Returns true when a folder was chosen.
bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory);

// The filter text turned into Qt's name filters: "MP3|*.mp3|All|*.*" gives "MP3 (*.mp3)" and
// "All (*)"; "*.*" means every name, patterns of one pair are joined with blanks. A description
// without patterns at the end is ignored.
QStringList FilterToNameFilters(const std::string& filter);

// Test seam: while set, every dialog above is answered by the hook and none is shown. The hook gets
// the dialog's settings and returns the chosen full paths (the folder for the browser), or nothing
// for a cancel. Its answer is checked against the options as the user's choice is (a refused answer
// counts as a cancel, after the box that tells why); only the first path counts where one is asked
// for. An empty hook restores the real dialogs.
using FileDialogHook = std::function<std::vector<std::string>(const TFileDialogSettings& dialog)>;
void SetFileDialogHook(FileDialogHook hook);
