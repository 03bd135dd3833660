// The whole program started for real on an X display of the test's own: a first instance from a
// program folder of the test's own, second starts handing files over, playback heard on the
// sound server, the save question answered, and closes through the window's close box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AlsaConfig.h"
#include "AudioFiles.h"
#include "PlaylistGrid.h"
#include "PrivateDisplay.h"
#include "ReceiverProcess.h"
#include "RuntimeDir.h"
#include "SoundServer.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "base/IniFile.h"
#include "base/TextCodec.h"
#include "media/MediaBackend.h"
#include "winapi/WindowMessages.h"

namespace {

// Whether the process has mapped a file whose name holds part.
bool maps(qint64 pid, const std::string& part) {
  return readFileBytes("/proc/" + std::to_string(pid) + "/maps").find(part) != std::string::npos;
}

constexpr int kWaitMs = 20000;
constexpr char kCaption[] = "QM-Brindle v. 0.8";

const std::string& kSoundServer = SoundServerAddress();

bool waitFor(const std::function<bool()>& condition) {
  QDeadlineTimer deadline(kWaitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

// A copy of the built program in a folder of its own, with the folders it keeps beside itself,
// run on the private display with real X11.
class ProgramCopy {
 public:
  ProgramCopy(const RuntimeDir& runtime) : runtime_(runtime) {
    for (const char* side : {"data", "playlists", "dlls"})
      std::filesystem::create_directory(folder.file(side));
    std::filesystem::copy_file(BRINDLE_PROGRAM, program());
    std::filesystem::copy_file(BRINDLE_MEDIA_LIBRARY, folder.file(kMediaBackendFileName));
    folder.write("alsa.conf", kDetachedMixerConfig);
  }

  std::string program() const { return folder.file("qm-brindle"); }
  std::string settings() const { return folder.file("data/qmbr.ini"); }
  std::string playlistKey(const char* key) const {
    return TIniFile(settings()).ReadString("Playlist", key, "<missing>");
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Its start-up must not write the master volume the volume tests use.
    environment.insert("ALSA_CONFIG_PATH", QString::fromStdString(folder.file("alsa.conf")));
    if (!kSoundServer.empty())
      environment.insert("PULSE_SERVER", QString::fromStdString(kSoundServer));
    return environment;
  }

  void start(QProcess& process, const QStringList& parameters = {}) const {
    start(process, environment(), parameters);
  }
  void start(QProcess& process, const QProcessEnvironment& environment,
             const QStringList& parameters = {}) const {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program()), parameters);
  }

  TempDir folder;

 private:
  const RuntimeDir& runtime_;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.available()) GTEST_SKIP() << "no Xvfb";
    x = std::make_unique<X11Connection>();
    ASSERT_TRUE(x->connected());
  }

  // Starts the first instance and waits until its main window, captioned from caption on, is up
  // and reachable.
  void startFirst(QProcess& first, const QStringList& parameters = {},
                  const std::string& caption = kCaption) {
    copy.start(first, parameters);
    ASSERT_TRUE(first.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitFor([&] { return x->findShown(caption, false) != 0; })) << caption;
    ASSERT_TRUE(waitFor([] { return FindWindowExA(nullptr, nullptr, "TfrmMain", nullptr); }));
  }

  // A second start with one parameter, which ends once the running instance has taken it.
  void handOver(const std::string& parameter) {
    QProcess second;
    copy.start(second, {QString::fromStdString(parameter)});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
  }

  // Presses key in the question box until the box is gone; false when no box came.
  bool answerQuestion(const char* key) {
    unsigned long box = 0;
    if (!waitFor([&] { return (box = x->findShown(kCaption, true)) != 0; })) return false;
    QDeadlineTimer deadline(kWaitMs);
    while ((box = x->findShown(kCaption, true)) != 0 && !deadline.hasExpired()) {
      x->pressKey(box, key);
      QThread::msleep(200);
    }
    return box == 0;
  }

  // Closes the main window through its close box and waits for the program to end with code 0.
  void closeThroughTheCloseBox(QProcess& program, const std::string& caption,
                               const char* answer = nullptr) {
    x->requestClose(x->findShown(caption, false));
    if (answer) {
      ASSERT_TRUE(answerQuestion(answer));
    }
    ASSERT_TRUE(program.waitForFinished(kWaitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
  }

  PrivateDisplay display;
  RuntimeDir runtime;
  ProgramCopy copy{runtime};
  std::unique_ptr<X11Connection> x;
};

}  // namespace

// A second start of the real program hands its file to the running one and ends with exit code
// 0, while the first instance goes on running.
TEST_F(ProgramTest, SecondStartHandsOverAndEnds) {
  QProcess first;
  startFirst(first);

  QProcess second;
  copy.start(second, {"/music/a.mp3"});
  ASSERT_TRUE(second.waitForFinished(kWaitMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(kWaitMs);
}

// Closing the window runs the close sequence: the settings are written, the program ends with
// exit code 0, and the next start is a first instance again.
TEST_F(ProgramTest, CloseWritesTheSettingsAndEnds) {
  QProcess first;
  startFirst(first);
  x->requestClose(x->findTopLevel("QM-Brindle v. 0.8"));
  ASSERT_TRUE(first.waitForFinished(kWaitMs));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(TIniFile(copy.settings()).ReadString("Brindle", "Repeat", "<missing>"), "1");

  QProcess next;
  startFirst(next);
  next.kill();
  next.waitForFinished(kWaitMs);
}

namespace {

// Starts the program with environment and parameters, expects the error box with the message
// (also on stderr); closing the box ends the program with code 1.
void expectStartRefused(const ProgramCopy& copy, const X11Connection& x,
                        const QProcessEnvironment& environment, const std::string& message,
                        const QStringList& parameters = {}) {
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QString::fromStdString(copy.program()), parameters);
  ASSERT_TRUE(program.waitForStarted(kWaitMs));
  // A box that is not shown yet may miss the close request: it is asked again until the program
  // has ended.
  bool boxSeen = false;
  bool ended = false;
  for (QDeadlineTimer deadline(kWaitMs); !ended && !deadline.hasExpired();) {
    if (const unsigned long box = x.findTopLevel("QM-Brindle v. 0.8")) {
      boxSeen = true;
      x.requestClose(box);
    }
    ended = program.waitForFinished(100);
  }
  EXPECT_TRUE(boxSeen);
  if (!ended) {
    program.kill();
    program.waitForFinished(kWaitMs);
    FAIL() << "the program did not end";
  }
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_NE(program.readAllStandardError().toStdString().find(message), std::string::npos)
      << message;
}

}  // namespace

// A per-user folder of the wrong mode, or a lock file of another user, ends the start with an
// error box naming the folder or file and what is wrong, and a non-zero exit code, never silently.
TEST_F(ProgramTest, UnusableMeetingFolderEndsTheStartWithAnError) {
  const std::string meeting = runtime.instanceFolder();
  ASSERT_EQ(mkdir(meeting.c_str(), 0755), 0);
  chmod(meeting.c_str(), 0755);
  expectStartRefused(
      copy, *x, copy.environment(),
      "QM-Brindle cannot start: the folder \"" + meeting + "\" has the mode 0755 instead of 0700.");

  chmod(meeting.c_str(), 0700);
  const std::string lock = meeting + "/mutex-QM-Brindle.lock";
  runtime.write("qm-brindle/mutex-QM-Brindle.lock", "");
  if (chown(lock.c_str(), 65534, 65534) != 0 || geteuid() == 65534)
    GTEST_SKIP() << "chown needs privileges";
  expectStartRefused(
      copy, *x, copy.environment(),
      "QM-Brindle cannot start: the lock file \"" + lock + "\" belongs to another user.");
}

// A first instance whose window could never be reached ends with an error box naming the file at
// fault and code 1: a folder in the place of the window's lock file, or another user's lock file.
TEST_F(ProgramTest, UnregistrableWindowEndsTheStartWithAnError) {
  const std::string lock = runtime.instanceFolder() + "/window-TfrmMain.lock";
  ASSERT_EQ(mkdir(runtime.instanceFolder().c_str(), 0700), 0);
  ASSERT_EQ(mkdir(lock.c_str(), 0700), 0);
  expectStartRefused(copy, *x, copy.environment(),
                     "QM-Brindle cannot start: the window lock file \"" + lock +
                         "\" cannot be opened: Is a directory.");

  ASSERT_EQ(rmdir(lock.c_str()), 0);
  runtime.write("qm-brindle/window-TfrmMain.lock", "");
  if (chown(lock.c_str(), 65534, 65534) != 0 || geteuid() == 65534)
    GTEST_SKIP() << "chown needs privileges";
  expectStartRefused(
      copy, *x, copy.environment(),
      "QM-Brindle cannot start: the window lock file \"" + lock + "\" belongs to another user.");
}

// A second start that cannot hand its command line over says why in an error box and ends with
// code 1: no window answers within 5 seconds, the command line is longer than 4,096 bytes, or the
// atom table cannot be written.
TEST_F(ProgramTest, HandOverThatCannotBeDoneEndsWithAnError) {
  const struct {
    const char* what;
    QStringList receiverArguments;
    QStringList parameters;
    std::function<void()> prepare;
    std::string message;
  } cases[] = {
      {"lock held, no window",
       {"--mutex-only"},
       {"/music/a.mp3"},
       [] {},
       "QM-Brindle is running, but its window did not answer within 5 seconds; the command line "
       "was not handed over."},
      {"5,000-byte command line",
       {},
       {QString(4999, 'x')},
       [] {},
       "The command line is too long (5000 bytes; at most 4096 can be handed over)."},
      {"atom table's lock file a folder",
       {},
       {"/music/a.mp3"},
       [this] { mkdir((runtime.instanceFolder() + "/atoms.lock").c_str(), 0700); },
       "QM-Brindle cannot hand the command line over: the atom table's lock file \"" +
           runtime.instanceFolder() + "/atoms.lock\" cannot be opened: Is a directory."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReceiverProcess first(runtime.path(), c.receiverArguments);
    ASSERT_TRUE(first.started());
    c.prepare();
    expectStartRefused(copy, *x, copy.environment(), c.message, c.parameters);
  }
}

namespace {

// Whether the sound server holds a playing (uncorked) stream of process pid.
bool playsOnTheSoundServer(qint64 pid) {
  QProcess pactl;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PULSE_SERVER", QString::fromStdString(kSoundServer));
  pactl.setProcessEnvironment(environment);
  pactl.start("pactl", {"list", "sink-inputs"});
  if (!pactl.waitForFinished(kWaitMs)) return false;
  const QString owner = QString("application.process.id = \"%1\"").arg(pid);
  for (const QString& stream :
       QString::fromUtf8(pactl.readAllStandardOutput()).split("Sink Input #"))
    if (stream.contains(owner) && stream.contains("Corked: no")) return true;
  return false;
}

// The playlist file's text, decoded.
std::string playlistText(const std::string& file) {
  const std::string bytes = readFileBytes(file);
  if (bytes.size() < 2) return {};
  return QStringToAnsi(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                          static_cast<qsizetype>((bytes.size() - 2) / 2)));
}

}  // namespace

// A user's run: the player starts with one file of a folder and plays it, the other files come by
// second starts, the close box asks to save the changed playlist and Yes saves it; the next start
// finds the playlist and its track again.
TEST_F(ProgramTest, PlaylistAndTrackComeBackAfterAClose) {
  if (kSoundServer.empty()) GTEST_SKIP() << "no sound server";
  std::filesystem::create_directory(copy.folder.file("music"));
  std::vector<std::string> tracks;
  for (const char* name : {"a.wav", "b.wav", "c.wav"})
    tracks.push_back(WriteWavFile(copy.folder.file(std::string("music/") + name), 30000, 8000));
  const std::string party = copy.folder.file("playlists/party.brl");
  WritePlaylistFile(party, {});
  TIniFile(copy.settings()).WriteString("Playlist", "LastPL", party);
  const std::string named = std::string(kCaption) + " - party";

  QProcess first;
  startFirst(first, {QString::fromStdString(tracks[0])}, named);
  EXPECT_TRUE(waitFor([&] { return playsOnTheSoundServer(first.processId()); }));
  handOver(tracks[1]);
  handOver(tracks[2]);
  closeThroughTheCloseBox(first, named, "Return");

  EXPECT_EQ(copy.playlistKey("LastPL"), party);
  const std::string lastId = copy.playlistKey("LastID");
  const std::string saved = playlistText(party);
  size_t at = 0;
  for (const std::string& track : tracks) {
    at = saved.find(track, at);
    EXPECT_NE(at, std::string::npos) << track << " not saved in order:\n" << saved;
  }

  // Reopened with its track opened, not playing: an unchanged close asks nothing and keeps both.
  QProcess next;
  startFirst(next, {}, named);
  EXPECT_FALSE(playsOnTheSoundServer(next.processId()));
  closeThroughTheCloseBox(next, named);
  EXPECT_EQ(copy.playlistKey("LastPL"), party);
  EXPECT_EQ(copy.playlistKey("LastID"), lastId);
  EXPECT_NE(lastId, "-1");
}

// A ".brl" parameter opens that playlist, whatever the last one was, and the close remembers it.
TEST_F(ProgramTest, PlaylistParameterOpensThePlaylist) {
  const std::string party = copy.folder.file("playlists/party.brl");
  const std::string other = copy.folder.file("playlists/other.brl");
  WritePlaylistFile(party, {{"Band - Song", "/music/song.mp3"}});
  WritePlaylistFile(other, {});
  TIniFile(copy.settings()).WriteString("Playlist", "LastPL", other);
  const std::string named = std::string(kCaption) + " - party";

  QProcess first;
  startFirst(first, {QString::fromStdString(party)}, named);
  closeThroughTheCloseBox(first, named);
  EXPECT_EQ(copy.playlistKey("LastPL"), party);
  EXPECT_EQ(copy.playlistKey("LastID"), "-1");
}

// A start that reopens an MP3 track shows its window without GStreamer, TagLib or the media
// library (the frame reader gives its length); the first play loads them.
TEST_F(ProgramTest, MediaLibraryLoadsAtTheFirstPlay) {
  if (kSoundServer.empty()) GTEST_SKIP() << "no sound server";
  const std::string song = EncodeMp3File(copy.folder.file("song.mp3"));
  const std::string party = copy.folder.file("playlists/party.brl");
  WritePlaylistFile(party, {{"Band - Song", song}});
  TIniFile settings(copy.settings());
  settings.WriteString("Playlist", "LastPL", party);
  settings.WriteString("Playlist", "LastID", "0");
  const std::string named = std::string(kCaption) + " - party";
  const std::vector<const char*> libraries{kMediaBackendFileName, "libgstreamer", "libtag"};

  QProcess first;
  startFirst(first, {}, named);
  for (const char* library : libraries) EXPECT_FALSE(maps(first.processId(), library)) << library;
  closeThroughTheCloseBox(first, named);

  QProcess next;
  startFirst(next, {QString::fromStdString(song)}, named);
  EXPECT_TRUE(waitFor([&] { return playsOnTheSoundServer(next.processId()); }));
  for (const char* library : libraries) EXPECT_TRUE(maps(next.processId(), library)) << library;
  closeThroughTheCloseBox(next, named, "n");
}

// Without its media library the program still runs: a file that needs it does not open, and is
// skipped as any such file is, with the reason on the error output.
TEST_F(ProgramTest, MissingMediaLibrarySkipsTheFile) {
  if (kSoundServer.empty()) GTEST_SKIP() << "no sound server";
  std::filesystem::remove(copy.folder.file(kMediaBackendFileName));
  const std::string track = WriteWavFile(copy.folder.file("tone.wav"), 30000, 8000);
  QProcess first;
  first.setProcessEnvironment(copy.environment());
  first.start(QString::fromStdString(copy.program()), {QString::fromStdString(track)});
  ASSERT_TRUE(waitFor([&] { return x->findShown(kCaption, false) != 0; }));
  QThread::msleep(500);
  EXPECT_FALSE(playsOnTheSoundServer(first.processId()));
  EXPECT_EQ(x->findShown(kCaption, true), 0UL) << "no box";
  closeThroughTheCloseBox(first, kCaption, "n");
  EXPECT_NE(first.readAllStandardError().indexOf("The media library cannot be loaded"), -1);
}

// An audio file named at start is heard: its stream plays on the sound server.
TEST_F(ProgramTest, AudioParameterPlays) {
  if (kSoundServer.empty()) GTEST_SKIP() << "no sound server";
  const std::string track = WriteWavFile(copy.folder.file("tone.wav"), 30000, 8000);
  QProcess first;
  startFirst(first, {QString::fromStdString(track)});
  EXPECT_TRUE(waitFor([&] { return playsOnTheSoundServer(first.processId()); }));
  // The untitled playlist changed: the close asks, and No ends the program without saving.
  closeThroughTheCloseBox(first, kCaption, "n");
  EXPECT_EQ(copy.playlistKey("LastPL"), "none");
}

namespace {

// Makes the empty playlist file "party" the last playlist, so that the program starts with it and
// a close answered Yes saves into it what was listed. Returns its path.
std::string useEmptyPartyPlaylist(const ProgramCopy& copy) {
  const std::string party = copy.folder.file("playlists/party.brl");
  WritePlaylistFile(party, {});
  TIniFile(copy.settings()).WriteString("Playlist", "LastPL", party);
  return party;
}

}  // namespace

// Twenty starts at once with no instance running, one file each (a file manager opening twenty
// selected files): one becomes the window, the other nineteen wait for it and hand their files
// over, and every file is listed.
TEST_F(ProgramTest, RacingStartsAllListTheirFiles) {
  const std::string party = useEmptyPartyPlaylist(copy);
  const std::string named = std::string(kCaption) + " - party";
  std::filesystem::create_directory(copy.folder.file("music"));
  std::vector<std::string> tracks;
  for (int i = 0; i < 20; ++i)
    tracks.push_back(
        WriteWavFile(copy.folder.file("music/" + std::to_string(i) + ".wav"), 2000, 8000));
  std::vector<std::unique_ptr<QProcess>> starts;
  for (const std::string& track : tracks) {
    starts.push_back(std::make_unique<QProcess>());
    copy.start(*starts.back(), {QString::fromStdString(track)});
  }

  std::vector<QProcess*> running;
  for (QDeadlineTimer deadline(kWaitMs);;) {
    running.clear();
    for (const auto& start : starts)
      if (start->state() != QProcess::NotRunning && !start->waitForFinished(10))
        running.push_back(start.get());
    if (running.size() <= 1 || deadline.hasExpired()) break;
  }
  ASSERT_EQ(running.size(), 1u);
  for (const auto& start : starts) {
    if (start.get() == running[0]) continue;
    EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start->exitCode(), 0);
  }
  closeThroughTheCloseBox(*running[0], named, "Return");
  const std::string saved = playlistText(party);
  for (const std::string& track : tracks)
    EXPECT_NE(saved.find(track), std::string::npos) << track << " not listed:\n" << saved;
}

// Without XDG_RUNTIME_DIR the program meets its instances in a folder under the user's own home,
// also in a home too deep for a socket address (the window's socket then goes to a short folder of
// the user's): it runs as the first instance and lists what a second start hands over.
TEST_F(ProgramTest, WithoutRuntimeFolderItMeetsInTheHome) {
  const std::string named = std::string(kCaption) + " - party";
  for (const size_t depth : {size_t(1), size_t(100)}) {
    SCOPED_TRACE(depth);
    const std::string party = useEmptyPartyPlaylist(copy);
    TempDir base;
    const std::string home = base.file(std::string(depth, 'h'));
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    QProcessEnvironment environment = copy.environment();
    environment.remove("XDG_RUNTIME_DIR");
    environment.remove("XDG_CACHE_HOME");
    environment.insert("HOME", QString::fromStdString(home));
    QProcess first;
    copy.start(first, environment);
    ASSERT_TRUE(first.waitForStarted(kWaitMs));
    ASSERT_TRUE(waitFor([&] { return x->findShown(named, false) != 0; }));
    EXPECT_TRUE(std::filesystem::exists(home + "/.cache/qm-brindle/mutex-QM-Brindle.lock"));

    QProcess second;
    copy.start(second, environment, {"/music/handed over.mp3"});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
    closeThroughTheCloseBox(first, named, "Return");
    EXPECT_NE(playlistText(party).find("/music/handed over.mp3"), std::string::npos);
  }
}
