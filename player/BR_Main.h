#pragma once

// The main window: playlist, playback panel, menus and the start-up and close sequences.
// Everything here runs on the user-interface thread.

#include <QMainWindow>
#include <QMenu>
#include <memory>

#include "ImageList.h"
#include "Timer.h"
#include "WindowClassRegistration.h"
#include "ui_frmMain.h"

// The main window's form style: fsStayOnTop keeps it above other windows.
enum TFormStyle { fsNormal, fsStayOnTop };

class TfrmMain : public QMainWindow, public Ui::frmMain {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The create event: runs the start-up sequence; an error in a step is shown in the error box and
  // ends the sequence, the window is still created.
  void FormCreate();
  // The start-up sequence, steps in order; an error leaves at the failing step.
  void InitPlayer();
  // The close sequence; an error leaves it and the close is abandoned.
  void FormClose();
  // Step 2 and 3 of the close sequence.
  void ClosePlayer();

  // The settings file's sections "Brindle", "ID3" and "Wake" into the state record and the
  // controls, and back. Loading raises EConvertError for a stored time that does not parse;
  // saving raises EIniFileException when the file cannot be written.
  void LoadSettings();
  void SaveSettings();

  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);

  // Menu handlers.
  void Exit1Click();
  void About1Click();
  void Kopieren1Click();

  // Pop-up menus and components without a place on the window.
  QMenu* pmPlaylist;
  QMenu* pmTray;
  QMenu* pmFile;
  TImageList ImageList1{16, 16};
  TImageList ImageList2{16, 16};
  TTimer* timerTTime;
  TTimer* timerTrayText;
  TTimer* timerWake;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TFormStyle formStyle_ = fsNormal;
  bool settingsWriteFailed_ = false;  // the last close failed to write the settings file
  // Makes the window findable by a second start; created last, once the window is complete.
  std::unique_ptr<TWindowClassRegistration> windowClass_;

  void setUpWindow();
  void setUpPictures();
  void setUpPopupMenus();
  void setUpTimers();
  void connectHandlers();
};
