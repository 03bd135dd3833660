#pragma once

// The six windows of a first instance. Each is one global instance, kept until the program ends
// once made. The main window is made at start; the five secondary windows, shown only on demand,
// are made at their first use, so that the start shows the main window sooner. The globals are
// null before CreateForms and after DestroyForms.

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

class QAction;
class QMenu;

class TfrmMain;
class TfrmOptGen;
class TfrmAbout;
class TfrmWake;
class TfrmSearch;
class TfrmShortcuts;

// A secondary window made at its first use: set (not null) from CreateForms to DestroyForms, and
// every use in that time makes the window, hidden, unless it exists. Outside that time a use gives
// nullptr. The handle owns the window.
template <typename Form>
class TFirstUseForm {
 public:
  TFirstUseForm() = default;
  TFirstUseForm(const TFirstUseForm&) = delete;
  TFirstUseForm& operator=(const TFirstUseForm&) = delete;
  ~TFirstUseForm();

  Form* get();
  Form* operator->() { return get(); }
  Form& operator*() { return *get(); }
  operator Form*() { return get(); }
  // Set, whether or not the window was made yet.
  explicit operator bool() { return mainWindow_ != nullptr; }
  bool operator==(std::nullptr_t) const { return mainWindow_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return mainWindow_ != nullptr; }

 private:
  friend void CreateForms();
  friend void DestroyForms();
  void set(QWidget* mainWindow) { mainWindow_ = mainWindow; }
  void reset();

  QWidget* mainWindow_ = nullptr;  // the window it is made for; null while not set
  std::unique_ptr<Form> form_;
};

extern TfrmMain* frmMain;
extern TFirstUseForm<TfrmOptGen> frmOptGen;
extern TFirstUseForm<TfrmAbout> frmAbout;
extern TFirstUseForm<TfrmWake> frmWake;
extern TFirstUseForm<TfrmSearch> frmSearch;
extern TFirstUseForm<TfrmShortcuts> frmShortcuts;

// Creates the main window, which runs the start-up sequence before any other window exists, and
// then sets the secondary windows' handles.
void CreateForms();
// Shows the main window, as the framework does when its message loop starts.
void ShowMainForm();
// Destroys the windows after the message loop has ended, the main window last.
void DestroyForms();

// The picture name.svg of the forms' pictures, as an icon and at one size.
QIcon FormIcon(const char* name);
QPixmap FormPicture(const char* name, int width, int height);
// A menu entry and the name of its picture among the forms' pictures.
struct TMenuPicture {
  QAction* action;
  const char* name;
};
// Gives the entries their pictures when menu is first about to show: each picture is read then,
// not while the first window is being built.
void SetMenuPicturesAtFirstShow(QMenu& menu, std::vector<TMenuPicture> pictures);
// The windows' font: MS Sans Serif at 11 pixels, as its metric twin Liberation Sans.
void SetFormFont(QWidget& form);
// The flat search boxes of the main and search windows: a plain one-pixel frame.
void SetFlatEdit(QWidget& edit);
