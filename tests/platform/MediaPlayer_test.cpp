#include "media/MediaPlayer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "Id3TagBuilder.h"
#include "StalledSoundServer.h"
#include "TempDir.h"
#include "base/Exceptions.h"
#include "base/Streams.h"
#include "media/GStreamerSupport.h"

namespace {

void appendBigEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A PCM WAV file of the given length (a header and no samples for 0).
std::string writeWav(const TempDir& dir, const std::string& name, int milliseconds) {
  return WriteWavFile(dir.file(name), milliseconds);
}

// A Sun audio file, a format that TagLib does not read.
std::string writeAu(const TempDir& dir, const std::string& name, int milliseconds) {
  const int rate = 8000;
  const std::vector<int16_t> samples = ToneSamples(milliseconds, rate);
  std::string bytes = ".snd";
  appendBigEndian(bytes, 24, 4);                            // data offset
  appendBigEndian(bytes, uint32_t(samples.size() * 2), 4);  // data size
  appendBigEndian(bytes, 3, 4);                             // 16-bit linear PCM
  appendBigEndian(bytes, rate, 4);
  appendBigEndian(bytes, 1, 4);  // channels
  for (int16_t sample : samples) appendBigEndian(bytes, uint16_t(sample), 2);
  return dir.write(name, bytes);
}

std::string makeMp3(const TempDir& dir) { return EncodeMp3File(dir.file("tone.mp3")); }

// Two seconds of FLAC whose later frames fail their checksums: it opens and starts to play, and the
// decoder gives up once the damaged part is reached. "" without an encoder.
std::string makeFlacDamagedAfterStart(const TempDir& dir) {
  if (!HasGstElement("flacenc")) return {};
  const std::string path = dir.file("damaged.flac");
  if (!RunGstPipeline("audiotestsrc num-buffers=88 samplesperbuffer=1000 volume=0.1 ! "
                      "audio/x-raw,rate=44100,channels=1 ! audioconvert ! flacenc blocksize=576 ! "
                      "filesink location=\"" +
                      path + "\""))
    return {};
  std::string bytes = readFileBytes(path);
  // Every frame begins with the sync code FF F8; its bytes from 12 on are the frame's samples.
  for (size_t i = bytes.size() * 55 / 100; i + 20 < bytes.size() * 95 / 100; ++i) {
    if (uint8_t(bytes[i]) != 0xFF || uint8_t(bytes[i + 1]) != 0xF8) continue;
    for (size_t k = 12; k < 20; ++k) bytes[i + k] = char(bytes[i + k] ^ 0x55);
    i += 20;
  }
  return dir.write("damaged.flac", bytes);
}

// PULSE_SERVER names address while the object lives, and what it named before afterwards.
class ScopedPulseServer {
 public:
  explicit ScopedPulseServer(const std::string& address) {
    const char* previous = std::getenv("PULSE_SERVER");
    hadPrevious_ = previous != nullptr;
    if (hadPrevious_) previous_ = previous;
    setenv("PULSE_SERVER", address.c_str(), 1);
  }
  ~ScopedPulseServer() {
    if (hadPrevious_)
      setenv("PULSE_SERVER", previous_.c_str(), 1);
    else
      unsetenv("PULSE_SERVER");
  }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// Busy threads on every core for as long as it lives, so that GStreamer's threads are late.
class CpuLoad {
 public:
  CpuLoad() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~CpuLoad() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

class MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player.OnNotify = [this] {
      ++notices;
      deviceIdAtNotice = player.DeviceID();
    };
  }

  bool waitForNotices(int count, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return notices >= count; }, timeoutMs);
  }

  bool waitForEnd(int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return player.Position() == player.Length(); }, timeoutMs);
  }

  TempDir dir;
  TMediaPlayerComponent player;
  int notices = 0;
  unsigned deviceIdAtNotice = 0;
};

}  // namespace

// Open gives a device with an identifier and the file's length at position 0; Close ends it, and a
// second Close does nothing; opening while open replaces the device; none of it sends a notice.
TEST_F(MediaPlayerTest, OpenAndCloseADevice) {
  player.SetFileName(writeWav(dir, "one.wav", 1000));
  EXPECT_EQ(player.DeviceID(), 0u);
  EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);

  player.Open();
  const unsigned first = player.DeviceID();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(player.Length(), 1000);
  EXPECT_EQ(player.Position(), 0);
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);

  player.Open();
  EXPECT_NE(player.DeviceID(), 0u);
  EXPECT_NE(player.DeviceID(), first);

  player.Close();
  EXPECT_EQ(player.DeviceID(), 0u);
  EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
  player.Close();
  EXPECT_EQ(player.DeviceID(), 0u);

  QTest::qWait(100);
  EXPECT_EQ(notices, 0);
}

// Without a sound server that answers, a file still opens and plays to its end, through the
// automatic sink.
TEST_F(MediaPlayerTest, PlaysWithoutASoundServer) {
  const ScopedPulseServer noServer("unix:" + dir.file("no-server"));
  std::vector<std::string> files = {writeWav(dir, "short.wav", 300)};
  const std::string mp3 = makeMp3(dir);
  if (!mp3.empty()) files.push_back(mp3);
  for (const std::string& file : files) {
    notices = 0;
    player.SetFileName(file);
    player.Open();
    player.SetPosition(player.Length() - 300);
    player.Play();
    ASSERT_TRUE(waitForNotices(1)) << file;
    EXPECT_EQ(player.Position(), player.Length()) << file;
  }
}

// With a sound server that takes the connection and never answers (stopped, or hung on its
// device), no command waits for it: each returns within a second, Next (close, open and play of
// another file, as the player does it) included, and the message loop runs on meanwhile.
TEST_F(MediaPlayerTest, NoCommandWaitsOnAStalledSoundServer) {
  const StalledSoundServer server;
  const ScopedPulseServer stalled(server.Address());
  const std::string first = writeWav(dir, "first.wav", 2000);
  const std::string second = writeWav(dir, "second.wav", 2000);
  struct Step {
    const char* name;
    std::function<void()> command;
  };
  const Step steps[] = {
      {"open",
       [&] {
         player.SetFileName(first);
         player.Open();
       }},
      {"play", [&] { player.Play(); }},
      {"next",
       [&] {
         player.SetNotify(false);
         player.Close();
         player.SetFileName(second);
         player.Open();
         player.Play();
       }},
      {"seek",
       [&] {
         player.SetPosition(500);
         player.Play();
       }},
      {"pause", [&] { player.Pause(); }},
      {"stop", [&] { player.Stop(); }},
      {"close", [&] { player.Close(); }},
  };
  for (const Step& step : steps) {
    QElapsedTimer clock;
    clock.start();
    step.command();
    EXPECT_LT(clock.elapsed(), 1000) << step.name;
    // The loop goes on: a timer of 10 ms is never late by more than a tenth of a second.
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    tick.start(10);
    QTest::qWait(300);
    EXPECT_LT(longestGap, 100) << step.name;
  }
}

// A named pipe is not opened for playing, so nothing waits for a writer: the open raises at once.
TEST_F(MediaPlayerTest, PipeDoesNotOpen) {
  ASSERT_EQ(::mkfifo(dir.file("pipe.wav").c_str(), 0600), 0);
  player.SetFileName(dir.file("pipe.wav"));
  EXPECT_THROW(player.Open(), EMCIDeviceError);
  EXPECT_EQ(player.DeviceID(), 0u);
}

// A variable-bit-rate MP3 without a length header (1 s at 320 kbit/s, then 5 s at 32 kbit/s) is
// measured by its frames, not from the first frame's bit rate (1.5 s), and the playing device has
// that length from the open to the end, whatever GStreamer estimates while it plays.
TEST_F(MediaPlayerTest, HeaderlessVariableBitRateMp3) {
  const std::string mp3 = EncodeHeaderlessVbrMp3File(dir.file("capture.mp3"), 1, 5);
  if (mp3.empty()) GTEST_SKIP() << "no MP3 encoder";
  TMediaPlayerComponent length;
  length.SetMeasureOnly(true);
  length.SetFileName(mp3);
  length.Open();
  EXPECT_NEAR(length.Length(), 6000, 150);

  player.SetFileName(mp3);
  player.Open();
  EXPECT_EQ(player.Length(), length.Length());
  player.SetPosition(player.Length() - 1500);
  player.Play();
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(player.Length(), length.Length());
  EXPECT_EQ(player.Position(), player.Length());
}

// A length that turns out too short (a Xing header that counts a fifth of the frames) grows with
// the position while the file plays, so the position never stands still below it, and the end is
// the position reached.
TEST_F(MediaPlayerTest, LengthThatWasTooShortGrowsWithThePosition) {
  const std::string cbr = EncodeMp3File(dir.file("tone.mp3"));
  if (cbr.empty()) GTEST_SKIP() << "no MP3 encoder";
  const std::string mp3 = WriteMp3WithXingFrames(cbr, dir.file("short.mp3"), 8);
  player.SetFileName(mp3);
  player.Open();
  const int opened = player.Length();
  EXPECT_NEAR(opened, 209, 5);  // 8 frames of 1,152 samples
  player.Play();
  int previous = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const int position = player.Position();
        EXPECT_GE(position, previous);
        EXPECT_LE(position, player.Length());
        previous = position;
        return notices > 0;
      },
      10000));
  EXPECT_GT(player.Length(), opened + 600);
  EXPECT_EQ(player.Position(), player.Length());
}

// A file that cannot be opened raises the component's error with GStreamer's own text, and leaves
// no device open, also when one was open before.
TEST_F(MediaPlayerTest, OpenFailureRaisesGStreamerText) {
  const std::string files[] = {
      dir.file("missing.wav"),
      dir.write("text.mp3", std::string(40, 'x') + "\nThis is only text, not audio.\n"),
      dir.write("empty.wav", ""),
  };
  const std::string good = writeWav(dir, "good.wav", 500);
  for (const std::string& file : files) {
    player.SetFileName(good);
    player.Open();
    player.SetFileName(file);
    try {
      player.Open();
      ADD_FAILURE() << file << " opened";
    } catch (const EMCIDeviceError& error) {
      EXPECT_FALSE(error.Message.empty()) << file;
      EXPECT_NE(error.Message, "No MCI device open") << file;
    }
    EXPECT_EQ(player.DeviceID(), 0u) << file;
  }
}

// Every playing command and the length need an open device; the position reads 0 without one.
TEST_F(MediaPlayerTest, CommandsWithoutDeviceRaiseNoMciDeviceOpen) {
  const std::function<void()> commands[] = {
      [&] { player.Play(); },   [&] { player.Pause(); },         [&] { player.Stop(); },
      [&] { player.Rewind(); }, [&] { player.SetPosition(10); }, [&] { (void)player.Length(); },
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(commands); ++i) {
      try {
        commands[i]();
        ADD_FAILURE() << "command " << i << " did not raise";
      } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.Message, "No MCI device open") << "command " << i;
      }
    }
    EXPECT_EQ(player.Position(), 0);
    // The second round runs after a device was opened and closed again.
    player.SetFileName(writeWav(dir, "short.wav", 200));
    player.Open();
    player.Close();
  }
}

// Play runs in real time to the end, where one notice arrives and the position equals the length.
TEST_F(MediaPlayerTest, PlaysToTheEndWithOneNotice) {
  player.SetFileName(writeWav(dir, "one.wav", 1000));
  player.Open();
  QElapsedTimer clock;
  clock.start();
  player.Play();
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_GE(clock.elapsed(), 900);
  EXPECT_EQ(deviceIdAtNotice, player.DeviceID());
  EXPECT_EQ(player.Position(), player.Length());
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  QTest::qWait(200);
  EXPECT_EQ(notices, 1);
}

// The notify flag chooses for the next command only: false silences one play, true makes a stop
// send a notice, and the command after takes its default again.
TEST_F(MediaPlayerTest, NotifyFlagIsOneShot) {
  player.SetFileName(writeWav(dir, "half.wav", 500));
  player.Open();

  player.SetNotify(false);
  player.Play();
  ASSERT_TRUE(waitForEnd());
  QTest::qWait(200);
  EXPECT_EQ(notices, 0);
  EXPECT_FALSE(player.Notify());

  // From the end, a play ends at once and, with the flag spent, asks for its notice.
  player.Play();
  EXPECT_EQ(notices, 0);  // never inside the command itself
  ASSERT_TRUE(waitForNotices(1, 5000));

  player.Stop();
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, 1);
  player.SetNotify(true);
  player.Stop();
  ASSERT_TRUE(waitForNotices(2, 5000));
  player.Stop();
  QTest::qWait(100);
  EXPECT_EQ(notices, 2);
  EXPECT_TRUE(player.Notify());
}

// A later command ends a play that asked for a notice: its notice comes at once, after the command.
TEST_F(MediaPlayerTest, LaterCommandEndsAPendingPlayNotice) {
  struct Case {
    const char* name;
    std::function<void()> command;
  };
  const Case cases[] = {
      {"stop", [&] { player.Stop(); }},           {"pause", [&] { player.Pause(); }},
      {"seek", [&] { player.SetPosition(100); }}, {"rewind", [&] { player.Rewind(); }},
      {"close", [&] { player.Close(); }},         {"open", [&] { player.Open(); }},
      {"play", [&] { player.Play(); }},
  };
  player.SetFileName(writeWav(dir, "long.wav", 2000));
  for (const Case& c : cases) {
    player.Open();
    player.Play();
    QTest::qWait(100);
    notices = 0;
    c.command();
    EXPECT_EQ(notices, 0) << c.name;
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1) << c.name;
  }
  // The superseding play asked for its own notice, which is still to come.
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  player.Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(deviceIdAtNotice, 0u);
}

// Pause holds the position, a second Pause resumes from it, and a resume asked to notify sends its
// notice at the end of the track.
TEST_F(MediaPlayerTest, PauseHoldsThePositionAndResumes) {
  player.SetFileName(writeWav(dir, "one.wav", 1000));
  player.Open();
  player.SetNotify(false);
  player.Play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 200; }, 5000));
  player.Pause();
  EXPECT_EQ(player.Mode(), TMPModes::mpPaused);
  QTest::qWait(50);
  const int paused = player.Position();
  EXPECT_GE(paused, 200);
  EXPECT_LT(paused, player.Length());
  QTest::qWait(300);
  EXPECT_EQ(player.Position(), paused);

  player.SetNotify(true);
  player.Pause();
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() > paused; }, 5000));
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(player.Position(), player.Length());

  // Stopped at the end, Pause does nothing.
  player.Pause();
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
}

// Stop keeps the position, Rewind goes back to 0, and Play then starts from the beginning.
TEST_F(MediaPlayerTest, StopAndRewindThenPlayFromTheStart) {
  player.SetFileName(writeWav(dir, "one.wav", 1000));
  player.Open();
  player.Play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 400; }, 5000));
  player.Stop();
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  const int stopped = player.Position();
  EXPECT_GE(stopped, 400);
  QTest::qWait(100);
  EXPECT_EQ(player.Position(), stopped);

  player.Rewind();
  EXPECT_EQ(player.Position(), 0);
  notices = 0;
  player.Play();
  QTest::qWait(100);
  EXPECT_LT(player.Position(), 400);
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(player.Position(), player.Length());
}

// A seek to one millisecond before the end, then Play, ends almost at once; a seek past the end is
// held at the end.
TEST_F(MediaPlayerTest, SeekNearTheEndEndsQuickly) {
  player.SetFileName(writeWav(dir, "one.wav", 1000));
  player.Open();
  player.SetPosition(player.Length() - 1);
  EXPECT_EQ(player.Position(), 999);
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  QElapsedTimer clock;
  clock.start();
  player.Play();
  ASSERT_TRUE(waitForNotices(1, 5000));
  EXPECT_LT(clock.elapsed(), 700);
  EXPECT_EQ(player.Position(), 1000);

  player.SetPosition(5000);
  EXPECT_EQ(player.Position(), 1000);
  player.Play();
  ASSERT_TRUE(waitForNotices(2, 5000));
  player.SetPosition(-5);
  EXPECT_EQ(player.Position(), 0);
}

// A WAV without samples opens with length 0 and its play ends at once at position 0.
TEST_F(MediaPlayerTest, EmptyTrackEndsAtOnce) {
  player.SetFileName(writeWav(dir, "zero.wav", 0));
  player.Open();
  EXPECT_EQ(player.Length(), 0);
  player.Play();
  ASSERT_TRUE(waitForNotices(1, 5000));
  EXPECT_EQ(player.Position(), 0);
  EXPECT_EQ(player.Length(), 0);
}

// A file that starts to play and then fails sends the play's notice; the device stays open,
// stopped short of the end.
TEST_F(MediaPlayerTest, ErrorWhilePlayingSendsTheNotice) {
  const std::string damaged = makeFlacDamagedAfterStart(dir);
  if (damaged.empty()) GTEST_SKIP() << "no FLAC encoder";
  player.SetFileName(damaged);
  player.Open();
  EXPECT_GT(player.Length(), 1900);
  player.Play();
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_NE(player.DeviceID(), 0u);
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  EXPECT_LT(player.Position(), player.Length());
}

// An MP3 made by GStreamer's encoder opens with its length and plays to the end.
TEST_F(MediaPlayerTest, PlaysAnMp3) {
  const std::string mp3 = makeMp3(dir);
  if (mp3.empty()) GTEST_SKIP() << "no MP3 encoder";
  player.SetFileName(mp3);
  player.Open();
  EXPECT_NEAR(player.Length(), 1045, 60);
  player.SetPosition(player.Length() - 300);
  player.Play();
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_EQ(player.Position(), player.Length());
}

// An MP3 between an ID3v2 tag full of false frame headers and an ID3v1 trailer plays from its
// first real frame to its end, in about its length.
TEST_F(MediaPlayerTest, PlaysATaggedMp3) {
  const std::string mp3 = makeMp3(dir);
  if (mp3.empty()) GTEST_SKIP() << "no MP3 encoder";
  std::string falseFrames;
  for (int i = 0; i < 200; ++i)
    falseFrames += bytes({0xFF, 0xFB, 0x90, 0x64}) + std::string(60, '\x55');
  const std::string tagged = dir.write(
      "tagged.mp3",
      Id3TagBuilder().add(latin1Frame("TIT2", "Tagged")).add(frame("PRIV", falseFrames)).build() +
          readFileBytes(mp3) + Id3v1Trailer("Tagged", "", "", "", "", 0));
  player.SetFileName(tagged);
  player.Open();
  EXPECT_NEAR(player.Length(), 1045, 60);
  QElapsedTimer clock;
  clock.start();
  player.Play();
  ASSERT_TRUE(waitForNotices(1));
  EXPECT_GE(clock.elapsed(), player.Length() - 150);
  EXPECT_EQ(player.Position(), player.Length());
}

// A measuring component reads lengths with TagLib (WAV, MP3) or, for formats TagLib does not read
// and files where it finds no samples, with GStreamer's discoverer, also from a file its caller
// has open; it cannot play.
TEST_F(MediaPlayerTest, MeasuringComponentReadsLengths) {
  struct Case {
    std::string path;
    int lengthMs;
    int toleranceMs;
  };
  std::vector<Case> cases = {
      {writeWav(dir, "one.wav", 1000), 1000, 0},
      {writeWav(dir, "zero.wav", 0), 0, 0},
      {writeAu(dir, "tone.au", 750), 750, 0},
  };
  const std::string mp3 = makeMp3(dir);
  if (!mp3.empty()) cases.push_back({mp3, 1045, 60});

  TMediaPlayerComponent length;
  length.SetMeasureOnly(true);
  for (const Case& c : cases) {
    length.Close();
    length.SetFileName(c.path);
    length.Open();
    EXPECT_NE(length.DeviceID(), 0u) << c.path;
    EXPECT_NEAR(length.Length(), c.lengthMs, c.toleranceMs) << c.path;
    EXPECT_EQ(length.Position(), 0) << c.path;
    length.Close();
    EXPECT_EQ(length.DeviceID(), 0u) << c.path;

    const auto file = TFileStream::OpenRead(c.path);
    file->Seek(0, soEnd);
    length.SetFileName("");
    length.Open(*file);
    EXPECT_EQ(length.FileName(), c.path);
    EXPECT_NEAR(length.Length(), c.lengthMs, c.toleranceMs) << c.path << " open";
    length.Close();
  }

  length.SetFileName(cases[0].path);
  length.Open();
  EXPECT_THROW(length.Play(), EMCIDeviceError);
  EXPECT_EQ(length.Mode(), TMPModes::mpStopped);
}

// A 2 GB sparse file (all zero bytes) at path; "" when the file system refuses it.
std::string makeSparseFile(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0) return {};
  const bool made = ::ftruncate(descriptor, off_t(2) << 30) == 0;
  ::close(descriptor);
  return made ? path : std::string();
}

// A measuring component raises the component's error for a file that neither reader can open or
// read: missing, not audio, empty, a named pipe (never opened, so nothing waits for a writer), and
// 2 GB sparse files, of which the readers read only the start.
TEST_F(MediaPlayerTest, MeasuringComponentRaisesForUnreadableFiles) {
  TMediaPlayerComponent length;
  length.SetMeasureOnly(true);
  ASSERT_EQ(::mkfifo(dir.file("pipe.mp3").c_str(), 0600), 0);
  std::vector<std::string> files = {
      dir.file("missing.mp3"),
      dir.write("text.mp3", std::string(40, 'x') + "\nThis is only text, not audio.\n"),
      dir.write("empty.wav", ""),
      dir.file("pipe.mp3"),
  };
  for (const char* name : {"sparse.mp3", "sparse.flac"}) {
    const std::string sparse = makeSparseFile(dir.file(name));
    if (!sparse.empty()) files.push_back(sparse);
  }
  for (const std::string& file : files) {
    length.SetFileName(file);
    try {
      length.Open();
      ADD_FAILURE() << file << " was measured";
    } catch (const EMCIDeviceError& error) {
      EXPECT_FALSE(error.Message.empty()) << file;
    }
    EXPECT_EQ(length.DeviceID(), 0u) << file;
  }
}

// A seek at once after Play (what a release of the seek bar right after Play does), also with a
// pause or a stop in between, plays on from the target to the end, whatever state change GStreamer
// still has pending; the same with every core busy. Each round gives the race a new chance.
TEST_F(MediaPlayerTest, SeekRightAfterPlayPlaysOnToTheEnd) {
  struct Case {
    const char* name;
    std::function<void()> between;
  };
  const Case cases[] = {
      {"seek", [] {}},
      {"pause, seek", [&] { player.Pause(); }},
      {"stop, seek", [&] { player.Stop(); }},
  };
  // Both kinds of pipeline: MPEG audio's own chain and the playbin of every other format.
  std::vector<std::string> files = {writeWav(dir, "one.wav", 1000)};
  const std::string mp3 = makeMp3(dir);
  if (!mp3.empty()) files.push_back(mp3);
  for (const bool loaded : {false, true}) {
    std::unique_ptr<CpuLoad> load;
    if (loaded) load = std::make_unique<CpuLoad>();
    for (const Case& c : cases) {
      for (int round = 0; round < 6; ++round) {
        player.SetFileName(files[round % files.size()]);
        player.Open();
        const int target = player.Length() - 250;
        player.Play();
        // From at once to a third of a second later: Play's state change is still under way.
        QTest::qWait(round * 61 % 320);
        c.between();
        player.SetPosition(target);
        player.Play();
        const bool movedOn = QTest::qWaitFor([&] { return player.Position() > target + 50; }, 5000);
        const bool ended =
            QTest::qWaitFor([&] { return player.Mode() == TMPModes::mpStopped; }, 10000);
        EXPECT_TRUE(movedOn && ended)
            << c.name << (loaded ? " under load" : "") << ", round " << round << ", "
            << player.FileName() << ": position " << player.Position();
        EXPECT_EQ(player.Position(), player.Length()) << c.name;
      }
    }
  }
}
