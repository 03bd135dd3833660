#include "ui/FileDialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "TempDir.h"
#include "ui/MessageBox.h"

namespace {
// Records every box shown and answers confirmations with a fixed result.
struct BoxRecorder {
  explicit BoxRecorder(int answer = mrYes) {
    SetMessageBoxHook([this, answer](TMessageBoxKind kind, const std::string& text) {
      shown.push_back({kind, text});
      return kind == TMessageBoxKind::Confirmation ? answer : mrOk;
    });
  }
  ~BoxRecorder() { SetMessageBoxHook(nullptr); }

  std::vector<std::pair<TMessageBoxKind, std::string>> shown;
};

// Answers every file dialog with fixed paths and keeps the settings it saw.
struct DialogAnswer {
  explicit DialogAnswer(std::vector<std::string> paths) {
    SetFileDialogHook([this, paths](const TFileDialogSettings& dialog) {
      seen.push_back(dialog);
      return paths;
    });
  }
  ~DialogAnswer() { SetFileDialogHook(nullptr); }

  std::vector<TFileDialogSettings> seen;
};

// Types names into the file name box of a shown dialog, as the user does.
void typeName(QFileDialog* dialog, const QString& text) {
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
}

// Runs act on the real modal file dialog once it is shown.
void onRealDialog(std::function<void(QFileDialog*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->deleteLater();
    poll->stop();
    act(dialog);
    if (dialog->isVisible()) {  // never leave a test waiting for a dialog nobody closes
      ADD_FAILURE() << "dialog still open with "
                    << dialog->selectedFiles().join(", ").toStdString();
      dialog->reject();
    }
  });
  poll->start();
}
}  // namespace

// The framework's filter text becomes Qt's name filters, "*.*" meaning every name.
TEST(FileDialogs, FilterConversion) {
  const std::pair<std::string, QStringList> cases[] = {
      {"MP3|*.mp3|WAV|*.wav|All|*.*", {"MP3 (*.mp3)", "WAV (*.wav)", "All (*)"}},
      {"Brindle Playlist|*.brl|All|*.*", {"Brindle Playlist (*.brl)", "All (*)"}},
      {"Audio|*.mp3;*.wav", {"Audio (*.mp3 *.wav)"}},
      {"Audio|*.mp3|Lonely", {"Audio (*.mp3)"}},
      {"", {}},
  };
  for (const auto& [filter, expected] : cases) EXPECT_EQ(FilterToNameFilters(filter), expected);
}

// While the hook is set it answers the open dialog, sees its settings, and a cancel keeps the
// previous choice.
TEST(FileDialogs, HookAnswersOpenDialog) {
  TOpenDialog dialog;
  dialog.SetTitle("Open");
  dialog.SetFilter("MP3|*.mp3|WAV|*.wav|All|*.*");
  dialog.SetDefaultExt("*.mp3");
  dialog.SetInitialDir("/music");
  dialog.SetOptions(ofAllowMultiSelect | ofEnableSizing);
  {
    DialogAnswer answer({"/music/b.mp3", "/music/a.mp3", "/music/c.wav"});
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(answer.seen.size(), 1u);
    const TFileDialogSettings& seen = answer.seen[0];
    EXPECT_EQ(seen.Kind, TFileDialogKind::Open);
    EXPECT_EQ(seen.Title, "Open");
    EXPECT_EQ(seen.Filter, "MP3|*.mp3|WAV|*.wav|All|*.*");
    EXPECT_EQ(seen.DefaultExt, "*.mp3");
    EXPECT_EQ(seen.InitialDir, "/music");
    EXPECT_EQ(seen.Options, ofAllowMultiSelect | ofEnableSizing);
  }
  const std::vector<std::string> chosen = {"/music/b.mp3", "/music/a.mp3", "/music/c.wav"};
  EXPECT_EQ(dialog.Files(), chosen);
  EXPECT_EQ(dialog.FileName(), "/music/b.mp3");

  DialogAnswer cancel({});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Files(), chosen);
  EXPECT_EQ(dialog.FileName(), "/music/b.mp3");
}

// Without multi-selection, and in the save dialog, only the first answered path is taken.
TEST(FileDialogs, OneFileWithoutMultiSelect) {
  DialogAnswer answer({"/x/1.brl", "/x/2.brl"});
  TOpenDialog open;
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.Files(), std::vector<std::string>{"/x/1.brl"});
  TSaveDialog save;
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.Files(), std::vector<std::string>{"/x/1.brl"});
  EXPECT_EQ(answer.seen[1].Kind, TFileDialogKind::Save);
}

// The options refuse a missing file, a missing folder and a read-only file, and the overwrite
// prompt asks before an existing file is chosen for saving.
TEST(FileDialogs, OptionsCheckTheChoice) {
  TempDir dir;
  const std::string existing = dir.write("old.brl", "x");
  const std::string readOnly = dir.write("locked.brl", "x");
  chmod(readOnly.c_str(), 0444);
  const std::string missing = dir.file("new.brl");
  const std::string noFolder = dir.file("nowhere/new.brl");
  const TOpenOptions openPlaylist =
      ofPathMustExist | ofFileMustExist | ofNoReadOnlyReturn | ofEnableSizing;
  const TOpenOptions savePlaylist = ofOverwritePrompt | ofNoReadOnlyReturn | ofEnableSizing;
  struct Case {
    bool save;
    TOpenOptions options;
    std::string path;
    int confirmAnswer;
    bool accepted;
    const char* box;  // start of the box's text after the path, or "" for none
  };
  const Case cases[] = {
      {false, openPlaylist, existing, mrYes, true, ""},
      {false, openPlaylist, missing, mrYes, false, "\nFile not found."},
      {false, openPlaylist, noFolder, mrYes, false, "\nPath does not exist."},
      {false, openPlaylist, readOnly, mrYes, false, "\nThis file is set to read-only."},
      {false, ofAllowMultiSelect | ofEnableSizing, missing, mrYes, true, ""},  // typed name
      {true, savePlaylist, missing, mrYes, true, ""},
      {true, savePlaylist, existing, mrYes, true, " already exists."},
      {true, savePlaylist, existing, mrNo, false, " already exists."},
      {true, savePlaylist, readOnly, mrYes, false, "\nThis file is set to read-only."},
      {true, ofEnableSizing, existing, mrNo, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.save ? " save" : " open"));
    BoxRecorder boxes(c.confirmAnswer);
    DialogAnswer answer({c.path});
    TSaveDialog save;
    TOpenDialog open;
    TOpenDialog& dialog = c.save ? save : open;
    dialog.SetOptions(c.options);
    EXPECT_EQ(dialog.Execute(), c.accepted);
    EXPECT_EQ(dialog.FileName(), c.accepted ? c.path : "");
    if (*c.box == '\0') {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].second.rfind(c.path + c.box, 0), 0u) << boxes.shown[0].second;
    }
  }
}

// The hook answers the folder browser with the caption, root and first selection it was given.
TEST(FileDialogs, HookAnswersFolderBrowser) {
  std::string folder = "/music/old";
  {
    DialogAnswer answer({"/music/new"});
    ASSERT_TRUE(SelectDirectory("", "/music/old/", folder));
    EXPECT_EQ(folder, "/music/new");
    ASSERT_EQ(answer.seen.size(), 1u);
    EXPECT_EQ(answer.seen[0].Kind, TFileDialogKind::Folder);
    EXPECT_EQ(answer.seen[0].Title, "");
    EXPECT_EQ(answer.seen[0].Root, "/music/old/");
    EXPECT_EQ(answer.seen[0].InitialDir, "/music/old");
  }
  DialogAnswer cancel({});
  EXPECT_FALSE(SelectDirectory("", "/", folder));
  EXPECT_EQ(folder, "/music/new");
}

// The real add dialog takes several files at once and a typed name that does not exist, completed
// with the default extension.
TEST(FileDialogs, RealOpenDialogTakesSeveralAndTypedNames) {
  TempDir dir;
  dir.write("a.mp3", "x");
  dir.write("b.mp3", "x");
  TOpenDialog dialog;
  dialog.SetFilter("MP3|*.mp3|WAV|*.wav|All|*.*");
  dialog.SetDefaultExt("*.mp3");
  dialog.SetInitialDir(dir.path());
  dialog.SetOptions(ofAllowMultiSelect | ofEnableSizing);

  onRealDialog([](QFileDialog* shown) {
    typeName(shown, "\"a.mp3\" \"b.mp3\"");
    static_cast<QDialog*>(shown)->accept();  // as the Open or Save button does
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Files(), (std::vector<std::string>{dir.file("a.mp3"), dir.file("b.mp3")}));

  onRealDialog([](QFileDialog* shown) {  // picked with the mouse in the file view
    auto* view = shown->findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0, view->rootIndex())).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      view->visualRect(view->model()->index(1, 0, view->rootIndex())).center());
    static_cast<QDialog*>(shown)->accept();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Files().size(), 2u);

  onRealDialog([](QFileDialog* shown) {
    typeName(shown, "typed");
    static_cast<QDialog*>(shown)->accept();  // as the Open or Save button does
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Files(), std::vector<std::string>{dir.file("typed.mp3")});
}

// The real save dialog stays open when the user declines to replace a file, and a cancel returns
// false.
TEST(FileDialogs, RealSaveDialogAsksBeforeReplacing) {
  TempDir dir;
  dir.write("Mix.brl", "x");
  BoxRecorder boxes(mrNo);
  TSaveDialog dialog;
  dialog.SetInitialDir(dir.path());
  dialog.SetDefaultExt("*.brl");
  dialog.SetOptions(ofOverwritePrompt | ofNoReadOnlyReturn | ofEnableSizing);
  bool stayedOpen = false;
  onRealDialog([&stayedOpen](QFileDialog* shown) {
    typeName(shown, "Mix");
    static_cast<QDialog*>(shown)->accept();  // as the Open or Save button does
    stayedOpen = shown->isVisible();
    shown->reject();  // the user gives up
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, TMessageBoxKind::Confirmation);
  EXPECT_EQ(boxes.shown[0].second,
            dir.file("Mix.brl") + " already exists.\nDo you want to replace it?");
}
