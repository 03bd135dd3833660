// The master volume, the volume slider and the Sound button on the system's real master volume:
// ALSA's "default" control device, which is the null sink of the sound server the test command
// starts. These are the only tests that touch it; they run one at a time and leave it as they found
// it. Threads: the tests run on the user-interface thread; one of them sends a second start's
// message from a thread of its own while the window waits on the mixer.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "BR_Const.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_Program.h"
#include "BR_Sound.h"
#include "PlayerFixture.h"
#include "PulseSinks.h"
#include "StalledSoundServer.h"
#include "winapi/GlobalAtoms.h"
#include "winapi/PlaybackVolume.h"
#include "winapi/WindowMessages.h"

namespace {

constexpr char kSystemSink[] = "null";
constexpr char kNoVolumeError[] = "SetMasterVolume failure, multimedia system error #1024";
constexpr char kNoDeviceError[] = "SetMasterVolume failure, multimedia system error #2";

// The sink's raw value for a master volume.
long sinkValue(DWORD volume) { return VolumeToElement(volume, 0, 65536); }

bool shows(const TAdvToolButton* button, const QPixmap& glyph) {
  return button->Glyph().toImage() == glyph.toImage();
}
bool soundGlyphOn() { return shows(frmMain->btSound, frmMain->btSound->GlyphDown()); }
bool soundGlyphOff() { return shows(frmMain->btSound, frmMain->btSound->GlyphDisabled()); }

// The user's key and clicks, which reach the handlers through the event dispatch and so show
// their errors in the error box.
void pressCtrl(Qt::Key key) { QTest::keyClick(frmMain->gvPlaylist, key, Qt::ControlModifier); }
void clickSoundButton() { QTest::mouseClick(frmMain->btSound, Qt::LeftButton); }
void clickSlider() { QTest::mouseClick(frmMain->sdSound, Qt::LeftButton, {}, QPoint(20, 7)); }

class SoundTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    found_ = SinkVolumes(kSystemSink);
    if (found_.empty()) GTEST_SKIP() << "no sound server with the sink " << kSystemSink;
    useSystemMixer();
  }

  void TearDown() override {
    PlayerFixture::TearDown();
    if (!found_.empty()) SetSinkVolumes(kSystemSink, found_);
  }

  // The master volume the start-up will find.
  static void setMaster(DWORD volume) {
    ASSERT_TRUE(SetSinkVolumes(kSystemSink, {sinkValue(volume)}));
  }
  // The master volume on every channel of the sink, as the sink's raw values.
  static std::vector<long> master(DWORD volume) { return std::vector<long>(2, sinkValue(volume)); }
  static std::vector<long> sink() { return SinkVolumes(kSystemSink); }

 private:
  std::vector<long> found_;
};

}  // namespace

// A master volume above the slider's maximum places the slider at 65000 and comes down to it.
TEST_F(SoundTest, MasterVolumeAboveTheMaximumComesDown) {
  setMaster(65535);
  startPlayer();
  EXPECT_EQ(frmMain->sdSound->Position(), 65000);
  EXPECT_EQ(sink(), master(65000));
  EXPECT_EQ(GetMasterVolume(0), 65000u);
  EXPECT_TRUE(PlayerState.Sound);
  EXPECT_TRUE(soundGlyphOn());
  EXPECT_TRUE(errors.empty());
}

// A stored mute starts at the master volume found, then mutes it with the slider enabled and the
// button in its layout picture; the Sound button gives the volume back.
TEST_F(SoundTest, StoredMuteStartsMuted) {
  setMaster(30000);
  writeSettings("[Brindle]\nSound=0\n");
  startPlayer();
  EXPECT_EQ(frmMain->sdSound->Position(), 30000);
  EXPECT_EQ(sink(), master(0));
  EXPECT_FALSE(PlayerState.Sound);
  EXPECT_TRUE(frmMain->sdSound->isEnabled());
  EXPECT_TRUE(soundGlyphOff());

  frmMain->btSound->click();
  EXPECT_EQ(sink(), master(30000));
  EXPECT_TRUE(PlayerState.Sound);
  EXPECT_TRUE(soundGlyphOn());
  EXPECT_TRUE(errors.empty());
}

// A master volume of 0 leaves the slider at 0; a stored mute keeps it at 0.
TEST_F(SoundTest, SilentMasterAtStart) {
  setMaster(0);
  writeSettings("[Brindle]\nSound=0\n");
  startPlayer();
  EXPECT_EQ(frmMain->sdSound->Position(), 0);
  EXPECT_EQ(sink(), master(0));
  EXPECT_FALSE(PlayerState.Sound);
  EXPECT_TRUE(errors.empty());
}

// Moving the slider sets the master volume; the Sound button mutes (master 0, slider disabled) and
// a change of the disabled slider un-mutes at the new position.
TEST_F(SoundTest, SliderAndSoundButton) {
  setMaster(20000);
  startPlayer();
  frmMain->sdSound->SetPosition(40000);
  EXPECT_EQ(sink(), master(40000));

  frmMain->btSound->click();
  EXPECT_FALSE(PlayerState.Sound);
  EXPECT_EQ(sink(), master(0));
  EXPECT_FALSE(frmMain->sdSound->isEnabled());
  EXPECT_TRUE(soundGlyphOff());

  frmMain->sdSound->SetPosition(30000);
  EXPECT_TRUE(PlayerState.Sound);
  EXPECT_EQ(sink(), master(30000));
  EXPECT_TRUE(frmMain->sdSound->isEnabled());
  EXPECT_TRUE(soundGlyphOn());
  EXPECT_TRUE(errors.empty());
}

// While muted, Ctrl+plus and Ctrl+minus un-mute only when they move the slider.
TEST_F(SoundTest, VolumeKeysWhileMuted) {
  const struct {
    DWORD start;
    Qt::Key key;
    int position;
    bool soundOn;
  } cases[] = {{20000, Qt::Key_Plus, 21000, true},
               {64500, Qt::Key_Plus, 65000, true},
               {65000, Qt::Key_Plus, 65000, false},
               {0, Qt::Key_Minus, 0, false}};
  setMaster(10000);
  startPlayer();
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.start);
    if (!PlayerState.Sound) frmMain->btSound->click();
    frmMain->sdSound->SetPosition(int(entry.start));
    frmMain->btSound->click();
    ASSERT_FALSE(PlayerState.Sound);
    pressCtrl(entry.key);
    EXPECT_EQ(frmMain->sdSound->Position(), entry.position);
    EXPECT_EQ(PlayerState.Sound, entry.soundOn);
    EXPECT_EQ(sink(), master(entry.soundOn ? DWORD(entry.position) : 0));
  }
  EXPECT_TRUE(errors.empty());
}

// On a machine without a playback volume the start-up finds 0 and writes nothing; every change and
// every mute shows the mixer's code, and the mute flag stays with what the button shows.
TEST_F(SoundTest, NoPlaybackVolumeWithSoundOn) {
  useMixerConfig(kNoPlaybackVolumeConfig);
  startPlayer();
  EXPECT_EQ(frmMain->sdSound->Position(), 0);
  EXPECT_TRUE(errors.empty());

  clickSoundButton();
  pressCtrl(Qt::Key_M);
  clickSlider();
  pressCtrl(Qt::Key_Plus);
  EXPECT_EQ(errors, std::vector<std::string>(4, kNoVolumeError));
  EXPECT_TRUE(PlayerState.Sound);
  EXPECT_TRUE(soundGlyphOn());
  EXPECT_TRUE(frmMain->sdSound->isEnabled());
}

// Muted at start on such a machine: the start-up stops with the code, and neither the button nor a
// change of the slider un-mutes, since the master volume could not be set.
TEST_F(SoundTest, NoPlaybackVolumeWithStoredMute) {
  useMixerConfig(kNoPlaybackVolumeConfig);
  writeSettings("[Brindle]\nSound=0\n");
  startPlayer();
  EXPECT_EQ(errors, std::vector<std::string>({kNoVolumeError}));
  EXPECT_FALSE(frmMain->MediaPlayer->Notify());  // the later start-up steps did not run

  clickSoundButton();
  clickSlider();
  EXPECT_EQ(errors, std::vector<std::string>(3, kNoVolumeError));
  EXPECT_FALSE(PlayerState.Sound);
  EXPECT_TRUE(soundGlyphOff());
  EXPECT_TRUE(frmMain->sdSound->isEnabled());
}

// With the sound server stopped, Ctrl+plus in the running window fails with the mixer's error after
// about a second; meanwhile the window goes on serving a second start (sent from another thread,
// as a second start does from its process). The calls after it fail at
// once, and the mute flag and the button stay as they were.
TEST_F(SoundTest, StoppedSoundServerKeepsTheWindowAnswering) {
  setMaster(20000);
  startPlayer();
  const StalledSoundServer stalled;
  useMixerConfig("ctl.!default { type pulse server \"" + stalled.Address() + "\" }\n");
  ReopenPlaybackVolumeForTesting();

  const ATOM atom = GlobalAddAtomA(" /music/a.mp3");
  std::thread secondStart;
  std::atomic<bool> handedOver = false;
  bool servedWhileWaiting = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (PlayerState.Count == 1 && !servedWhileWaiting) servedWhileWaiting = errors.empty();
  });
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    probe.start(10);
    secondStart = std::thread([atom, &handedOver] {
      if (HWND window = FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr))
        SendMessageA(window, WM_ACTIVATEQMBR, 13, atom);
      handedOver = true;
    });
    pressCtrl(Qt::Key_Plus);
    loop.quit();
  });
  loop.exec();
  const QDeadlineTimer deadline(20000);
  while (!handedOver && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  secondStart.join();
  GlobalDeleteAtom(atom);
  EXPECT_TRUE(servedWhileWaiting);
  EXPECT_EQ(PlayerState.Count, 1);
  EXPECT_EQ(errors, std::vector<std::string>({kNoDeviceError}));

  pressCtrl(Qt::Key_M);
  EXPECT_EQ(errors, std::vector<std::string>(2, kNoDeviceError));
  EXPECT_TRUE(PlayerState.Sound);
  EXPECT_TRUE(soundGlyphOn());
  EXPECT_EQ(sink(), master(20000));
}
