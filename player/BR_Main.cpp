#include "BR_Main.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>

#include "BR_About.h"
#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Program.h"
#include "BR_Settings.h"
#include "BR_SystemBeep.h"
#include "base/Exceptions.h"
#include "base/IniFile.h"
#include "base/TextCodec.h"
#include "ui/Application.h"
#include "ui/CachedFramePainting.h"

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  // The pictures live in this static library; the call keeps the linker from dropping them.
  Q_INIT_RESOURCE(pictures);
  // Set before the controls are made, so that none of them loads the default font first.
  SetFormFont(*this);
  setupUi(this);
  setUpWindow();
  setUpPictures();
  setUpPopupMenus();
  setUpMenuPictures();
  setUpTimers();
  setUpComponents();
  setUpPlaylist();
  setUpPlaylistFile();
  connectHandlers();
  FormCreate();
  windowClass_ = std::make_unique<TWindowClassRegistration>("TfrmMain", this, [this](TMessage& m) {
    if (m.Msg == WM_ACTIVATEQMBR) WMACTIVATEQMBR(m);
  });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::setUpWindow() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(432, 363 + Menu->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  lbFile->adjustSize();
  // The time and the seek bar change while a track plays; the frame around them does not.
  PaintGroupBoxFromCache(*gbCPlaying);
  tbFile->setStyleSheet(
      "QSlider::groove:horizontal { border-image: url(:/pictures/seek_ruler.svg); height: 8px; }"
      "QSlider::handle:horizontal { image: url(:/pictures/seek_thumb.svg); width: 11px;"
      " height: 16px; margin: -4px 0; }");
  SetFlatEdit(*edSearch);
  sdSound->SetMinValue(0);
  sdSound->SetMaxValue(65000);
  sdSound->setStyleSheet(
      "QSlider::groove:horizontal { border: 1px solid palette(mid); height: 12px;"
      " background: palette(base); }"
      "QSlider::sub-page:horizontal { background: #008000; }"
      "QSlider::handle:horizontal { width: 1px; background: #008000; }");
}

// The buttons show their off picture until the program assigns GlyphDown or GlyphDisabled. The
// tray menu's entries show the off picture of their button, read once for both.
void TfrmMain::setUpPictures() {
  const struct {
    TAdvToolButton* button;
    const char* name;
    QAction* trayEntry;
  } buttons[] = {{btPlay, "play", PlayPause1},    {btStop, "stop", Stop1},
                 {btPrior, "prior", Prior1},      {btNext, "next", Next1},
                 {btShuffle, "shuffle", nullptr}, {btRepeat, "repeat", nullptr},
                 {btSound, "sound", nullptr}};
  for (const auto& entry : buttons) {
    const QIcon offIcon = FormIcon((std::string(entry.name) + "_off").c_str());
    const QPixmap off = offIcon.pixmap(22, 23);
    entry.button->SetGlyphDown(FormPicture((std::string(entry.name) + "_on").c_str(), 22, 23));
    entry.button->SetGlyphDisabled(off);
    entry.button->SetGlyph(off);
    if (entry.trayEntry) entry.trayEntry->setIcon(offIcon);
  }
  imClock->setPixmap(FormPicture("clock", 16, 16));
  imSearch->setPixmap(FormPicture("magnifier", 16, 16));
  ImageList1.AddFile(":/pictures/list_play.svg");
  ImageList1.AddFile(":/pictures/list_delete.svg");
  for (int i = 0; i <= 10; ++i)
    ImageList2.AddFile(QString(":/pictures/progress_%1.svg").arg(i, 2, 10, QChar('0')));
}

void TfrmMain::setUpPopupMenus() {
  pmPlaylist = new QMenu(this);
  pmPlaylist->addActions({Refresh1, RefreshAll1, MoveUp1, MoveDown1});
  pmTray = std::make_unique<QMenu>();
  pmTray->addAction(Open2);
  pmTray->addSeparator();
  pmTray->addActions({PlayPause1, Stop1, Prior1, Next1});
  pmTray->addSeparator();
  pmTray->addAction(Exit2);
  pmTray->setDefaultAction(Open2);
  pmFile = new QMenu(this);
  pmFile->addAction(Kopieren1);
  connect(gvPlaylist, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmPlaylist->popup(gvPlaylist->viewport()->mapToGlobal(at)); });
  connect(lbFile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmFile->popup(lbFile->mapToGlobal(at)); });
}

// The tray menu's entries have their pictures from the start (setUpPictures): a tray may read its
// menu without showing it.
void TfrmMain::setUpMenuPictures() {
  SetMenuPicturesAtFirstShow(*File1, {{New1, "menu_new"},
                                      {Open1, "menu_open"},
                                      {Save1, "menu_save"},
                                      {Saveas1, "menu_saveas"},
                                      {Exit1, "menu_exit"}});
  SetMenuPicturesAtFirstShow(*Playlist1, {{Add1, "menu_add"},
                                          {AddDir1, "menu_adddir"},
                                          {Remove1, "menu_remove"},
                                          {RefreshAll2, "menu_refreshall"},
                                          {Search1, "menu_search"},
                                          {Sort1->menuAction(), "menu_sort"}});
  SetMenuPicturesAtFirstShow(*Options1, {{General1, "menu_general"}});
  SetMenuPicturesAtFirstShow(*ools1, {{Wake1, "menu_wake"}});
  SetMenuPicturesAtFirstShow(*N1, {{Shortcuts1, "menu_shortcuts"}, {About1, "menu_about"}});
  SetMenuPicturesAtFirstShow(*pmPlaylist, {{Refresh1, "menu_refresh"},
                                           {RefreshAll1, "menu_refreshall"},
                                           {MoveUp1, "menu_moveup"},
                                           {MoveDown1, "menu_movedown"}});
  SetMenuPicturesAtFirstShow(*pmFile, {{Kopieren1, "menu_copy"}});
}

void TfrmMain::setUpTimers() {
  const auto makeTimer = [this](int interval) {
    auto* timer = new TTimer(this);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
  };
  timerTTime = makeTimer(400);
  timerTrayText = makeTimer(100);
  timerWake = makeTimer(20000);
}

void TfrmMain::setUpComponents() {
  TrayIcon = std::make_unique<TTextTrayIcon>(this);
  TrayIcon->SetIconList(&ImageList2);
  TrayIcon->SetIcon(FormPicture("tray_icon", 16, 16));
  TrayIcon->SetCycleInterval(0);
  TrayIcon->SetPopupMenu(pmTray.get());
  TrayIcon->SetMinimizeToTray(true);
  QFont trayFont("Liberation Sans");
  trayFont.setPixelSize(11);
  trayFont.setBold(true);
  TrayIcon->SetFont(trayFont);
  TrayIcon->Options().SetOffsetX(0);
  TrayIcon->Options().SetOffsetY(2);
  TrayIcon->Options().SetLineDistance(0);
  TrayIcon->SetIconVisible(true);

  MediaPlayer = new TMediaPlayerComponent(this);
  MediaLength = new TMediaPlayerComponent(this);
  MediaLength->SetMeasureOnly(true);
}

void TfrmMain::connectHandlers() {
  connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
  connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
  connect(Kopieren1, &QAction::triggered, this, &TfrmMain::Kopieren1Click);
  connect(General1, &QAction::triggered, this, &TfrmMain::General1Click);
  setUpAdding();
  setUpPlayback();
  setUpTray();
  setUpSearch();
  setUpWake();
  setUpSound();
  setUpShortcuts();
  // The end of the session closes only the visible windows: one that sits in the tray is closed
  // here, so that the close sequence runs all the same.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
    if (!closed_) close();
  });
}

// Catching here lets the constructor go on, so the window class is registered even when a start-up
// step fails.
void TfrmMain::FormCreate() {
  try {
    InitPlayer();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TfrmMain::InitPlayer() {
  // 1. Caption and application title.
  setWindowTitle(kProgramCaption);
  SetApplicationTitle(kProgramCaption);
  // 2. Settings.
  LoadSettings();
  // 3. The volume slider from the master volume; muted when Sound is off.
  takeVolumeFromMaster();
  // 4. Nothing played yet. The media player counts every device's time in milliseconds.
  PlayerState.Started = false;
  PlayerState.Paused = false;
  PlayerState.Stopped = false;
  // 5. The playlist to start with.
  loadStartPlaylist();
  // 6. The end of a track sends its notice.
  MediaPlayer->SetNotify(true);
}

void TfrmMain::FormClose() {
  TIniFile settings(SettingsFilePath());
  settings.BeginUpdate();
  SavePlaylistState(settings);
  ClosePlayer(settings);
}

void TfrmMain::ClosePlayer(TIniFile& settings) {
  SaveSettings(settings);
  settings.UpdateFile();
  RestoreSystemBeep();
}

void TfrmMain::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
  // Changing a window flag hides the window; a shown window is shown again.
  if (visible) show();
}

// An error in a close step abandons the close, so the user can try again. When the settings file
// cannot be written twice in a row, the second close ends the program all the same: otherwise it
// could never be ended from its own window.
void TfrmMain::closeEvent(QCloseEvent* event) {
  // While a secondary window is shown the window takes no input, its close box included: a close
  // request of the window system waits. The program's own closes (the tray's Exit, the end of
  // the session) are not spontaneous and go through.
  if (!isEnabled() && event->spontaneous()) {
    event->ignore();
    return;
  }
  try {
    FormClose();
  } catch (const EIniFileException& error) {
    ShowException(error);
    const bool endAnyway = settingsWriteFailed_;
    settingsWriteFailed_ = true;
    if (!endAnyway) {
      event->ignore();
      return;
    }
    RestoreSystemBeep();
  } catch (const std::exception& error) {
    ShowException(error);
    settingsWriteFailed_ = false;
    event->ignore();
    return;
  }
  closed_ = true;
  event->accept();
  QCoreApplication::quit();
}

bool TfrmMain::letMessageLoopRun() {
  // A handler run by processEvents may destroy this window. The guarded pointer is then null and
  // is tested first, so closed_ is not read from a deleted object.
  const QPointer<TfrmMain> self(this);
  QCoreApplication::processEvents();
  return self && !self->closed_;
}

void TfrmMain::Exit1Click() { close(); }

void TfrmMain::About1Click() {
  // frmAbout is null until CreateForms has made it, after this window. The label is fitted again
  // because the dialog fitted its labels before this text was set.
  frmAbout->lbVersion->setText(kProgramVersion);
  frmAbout->lbVersion->adjustSize();
  frmAbout->ShowModeless();
}

void TfrmMain::Kopieren1Click() { QGuiApplication::clipboard()->setText(lbFile->text()); }
