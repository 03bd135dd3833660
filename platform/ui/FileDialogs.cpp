/*
 * Every dialog request ends in runDialog: TOpenDialog::Execute and SelectDirectory hand it a
 * filled TFileDialogSettings and read an empty result as a cancel. It takes the answer from the
 * hook when one is set, otherwise from a modal ChoiceDialog. File choices from both sources pass
 * through acceptChoice, so tests meet the same rules and message boxes as the user; folder choices
 * skip it. Callers overwrite their stored paths only after a non-empty result.
 */
#include "ui/FileDialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "base/Format.h"
#include "base/TextCodec.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"

namespace {
// A function-local static, built at the first call, so it is usable whenever another static object
// sets or asks for it. It is returned by reference because SetFileDialogHook assigns through it.
FileDialogHook& hook() {
  static FileDialogHook instance;
  return instance;
}

// Read-only if either test says so: mode 0444 fails on the owner's write bit, and 0644 owned by
// another user fails on access(). A path that stat cannot read counts as writable.
bool isReadOnly(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  // The mode bit counts for root too, who may write every file.
  return (info.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
}

// Tests the folder that holds the file, not the file: "/music/new.mp3" asks for "/music". A
// relative name is resolved against the current folder.
bool folderExists(const std::string& path) {
  const QFileInfo info(AnsiToQString(path));
  return info.absoluteDir().exists();
}

// The options' rules for one confirmed choice; tells the user why a choice is refused.
bool acceptChoice(const TFileDialogSettings& dialog, const std::vector<std::string>& files) {
  const TOpenOptions options = dialog.Options;
  // The first refused file ends the check, so one confirmation shows at most one error box. The
  // folder is tested before the file, so a wrong folder is reported as such and not as a missing
  // file.
  for (const std::string& file : files) {
    const bool exists = QFileInfo::exists(AnsiToQString(file));
    if (options.testFlag(ofPathMustExist) && !folderExists(file)) {
      ShowErrorBox(Format("%s\nPath does not exist.\nCheck the path and try again.", file.c_str()));
      return false;
    }
    if (dialog.Kind == TFileDialogKind::Open && options.testFlag(ofFileMustExist) && !exists) {
      ShowErrorBox(Format("%s\nFile not found.\nCheck the file name and try again.", file.c_str()));
      return false;
    }
    if (options.testFlag(ofNoReadOnlyReturn) && exists && isReadOnly(file)) {
      ShowErrorBox(
          Format("%s\nThis file is set to read-only.\nTry again with a different file name.",
                 file.c_str()));
      return false;
    }
    // Asked last, so the user is never offered to replace a file that the read-only rule refuses
    // anyway. Any answer but mrYes refuses the choice.
    if (dialog.Kind == TFileDialogKind::Save && options.testFlag(ofOverwritePrompt) && exists &&
        ConfirmYesNo(Format("%s already exists.\nDo you want to replace it?", file.c_str())) !=
            mrYes)
      return false;
  }
  return true;
}

// Skips leading stars and dots, as Qt wants the bare suffix: "*.mp3" starts at 2 and gives "mp3".
// For "*.*" start reaches the length, 3, and the result is empty, which means no default suffix.
QString suffixOf(const std::string& extension) {
  size_t start = 0;
  while (start < extension.size() && (extension[start] == '*' || extension[start] == '.')) ++start;
  return AnsiToQString(std::string_view(extension).substr(start));
}

// Qt's file dialog with the options' rules applied when the user confirms.
class ChoiceDialog : public QFileDialog {
 public:
  ChoiceDialog(const TFileDialogSettings& dialog, QWidget* parent)
      : QFileDialog(parent), dialog_(dialog) {
    setOption(QFileDialog::DontUseNativeDialog);  // the native one would skip accept() below
    if (!dialog.Title.empty()) setWindowTitle(AnsiToQString(dialog.Title));
    // The browser takes only title and start folder from the settings and returns before the
    // filter, suffix and sizing steps, so it stays resizable although its Options are empty.
    if (dialog.Kind == TFileDialogKind::Folder) {
      setFileMode(QFileDialog::Directory);
      setOption(QFileDialog::ShowDirsOnly);
      startIn(QFileInfo(AnsiToQString(dialog.InitialDir)).isDir() ? dialog.InitialDir
                                                                  : dialog.Root);
      return;
    }
    const TOpenOptions options = dialog.Options;
    if (dialog.Kind == TFileDialogKind::Save) {
      setAcceptMode(QFileDialog::AcceptSave);
      setFileMode(QFileDialog::AnyFile);
      setOption(QFileDialog::DontConfirmOverwrite);  // acceptChoice asks when told to
    } else if (options.testFlag(ofFileMustExist)) {
      setFileMode(options.testFlag(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    } else {
      // Names typed need not exist, which Qt allows only in this mode; its file views are made to
      // take several files when asked to.
      setFileMode(QFileDialog::AnyFile);
      if (options.testFlag(ofAllowMultiSelect)) {
        // These views can be found because the non-native dialog builds them as child widgets; the
        // object names are Qt's internal ones, and a view under another name would keep its single
        // selection.
        for (auto* view : findChildren<QAbstractItemView*>()) {
          if (view->objectName() == "listView" || view->objectName() == "treeView")
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
      }
    }
    // An empty filter text gives an empty list, and Qt's own default of all files is then left in
    // place.
    const QStringList filters = FilterToNameFilters(dialog.Filter);
    if (!filters.isEmpty()) setNameFilters(filters);
    setDefaultSuffix(suffixOf(dialog.DefaultExt));
    startIn(dialog.InitialDir);
    if (!options.testFlag(ofEnableSizing)) {
      setSizeGripEnabled(false);
      setFixedSize(sizeHint());
    }
  }

  const std::vector<std::string>& chosen() const { return chosen_; }

 protected:
  // Runs at each confirmation. Returning without an accept keeps the dialog open for another try,
  // and chosen_ is filled only on the way to an accepted result.
  void accept() override {
    const QStringList selected = selectedFiles();
    if (selected.isEmpty()) return;
    // A folder confirmed in a file dialog is entered, as Qt does it; the browser takes it.
    if (dialog_.Kind == TFileDialogKind::Folder ||
        (selected.size() == 1 && QFileInfo(selected.first()).isDir())) {
      QFileDialog::accept();
      // In a file dialog Qt enters the folder and does not accept, so the result test keeps that
      // folder out of chosen_.
      if (result() == QDialog::Accepted) chosen_ = {QStringToAnsi(selected.first())};
      return;
    }
    std::vector<std::string> files;
    for (const QString& file : selected) files.push_back(QStringToAnsi(file));
    if (!acceptChoice(dialog_, files)) return;
    chosen_ = std::move(files);
    // Calls QDialog's accept and not QFileDialog's, whose own checks of the files would otherwise
    // run after acceptChoice has already decided.
    QDialog::accept();
  }

 private:
  // An empty or missing folder is ignored, which leaves the dialog where Qt starts it.
  void startIn(const std::string& folder) {
    const QString path = AnsiToQString(folder);
    if (!path.isEmpty() && QFileInfo(path).isDir()) setDirectory(path);
  }

  TFileDialogSettings dialog_;
  std::vector<std::string> chosen_;
};

// The chosen paths, empty for a cancel.
std::vector<std::string> runDialog(const TFileDialogSettings& dialog) {
  const bool several =
      dialog.Kind == TFileDialogKind::Open && dialog.Options.testFlag(ofAllowMultiSelect);
  if (hook()) {
    std::vector<std::string> answer = hook()(dialog);
    // Cut before the check, so surplus paths cannot cause a refusal or an error box where one name
    // is asked for.
    if (!several && answer.size() > 1) answer.resize(1);
    if (dialog.Kind != TFileDialogKind::Folder && !answer.empty() && !acceptChoice(dialog, answer))
      answer.clear();
    return answer;
  }
  ChoiceDialog window(dialog, DialogOwner());
  if (window.exec() != QDialog::Accepted) return {};
  return window.chosen();
}
}  // namespace

void SetFileDialogHook(FileDialogHook newHook) { hook() = std::move(newHook); }

QStringList FilterToNameFilters(const std::string& filter) {
  const QStringList parts = AnsiToQString(filter).split('|');
  QStringList filters;
  // Takes the parts two at a time. "MP3|*.mp3|All" splits into three: i = 0 gives "MP3 (*.mp3)",
  // and at i = 2 there is no part 3, so "All" is dropped. An empty filter splits into one empty
  // part and the loop never runs.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == "*.*") pattern = "*";
    }
    // Both texts go in with one arg call, so a "%2" inside a description is not taken for a
    // placeholder.
    filters.append(QString("%1 (%2)").arg(parts[i], patterns.join(' ')));
  }
  return filters;
}

bool TOpenDialog::Execute() {
  std::vector<std::string> chosen = runDialog(settings_);
  if (chosen.empty()) return false;
  files_ = std::move(chosen);
  // Read from files_, since chosen has been moved from; the test above guarantees a first element.
  fileName_ = files_.front();
  return true;
}

bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) {
  TFileDialogSettings dialog;
  dialog.Kind = TFileDialogKind::Folder;
  dialog.Title = caption;
  dialog.InitialDir = directory;
  dialog.Root = root;
  const std::vector<std::string> chosen = runDialog(dialog);
  if (chosen.empty()) return false;
  directory = chosen.front();
  return true;
}
