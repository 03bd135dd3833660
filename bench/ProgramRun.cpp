/*
 * Starts, times and ends the measured programs, each with an environment built afresh for every
 * start. The base class owns the process and the start time; the derived classes supply the
 * executable, the leading parameters and the folders it sees. An override of addEnvironment calls
 * the base first and then sets its own variables, so its values win. Waits are bounded by kWaitMs,
 * and a program that does not end in that time when closed is killed.
 */
#include "ProgramRun.h"

#include <sys/stat.h>

#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <thread>

#include "SoundServer.h"
#include "media/MediaBackend.h"
#include "X11Windows.h"

namespace {

std::int64_t nowNs() {
  // The steady clock keeps a change of the system time from distorting a measured start.
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A folder only its owner may enter, as a per-user runtime folder is.
void makePrivate(const std::string& folder) { chmod(folder.c_str(), 0700); }

}  // namespace

void SleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ProgramProcess::~ProgramProcess() { kill(); }

bool ProgramProcess::start(const QStringList& parameters) {
  // A program still running from the last start is ended first, since one QProcess holds one
  // program at a time.
  kill();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  addEnvironment(environment);
  process_.setProcessEnvironment(environment);
  // The program's error messages appear among the benchmark's own, while its standard output is
  // dropped so that it does not mix with the report.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.setStandardOutputFile(QProcess::nullDevice());
  // Taken before the process is created, so elapsedMs includes the cost of creating and loading
  // it.
  startNs_ = nowNs();
  process_.start(executable(), leadingParameters() + parameters);
  return process_.waitForStarted(kWaitMs);
}

void ProgramProcess::kill() {
  // Makes a second call harmless: derived destructors call kill, and the base destructor calls it
  // again.
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(kWaitMs);
}

bool ProgramProcess::waitForEnd() { return process_.waitForFinished(kWaitMs); }

double ProgramProcess::elapsedMs() const { return double(nowNs() - startNs_) / 1e6; }

void ProgramProcess::addEnvironment(QProcessEnvironment& environment) const {
  // A user's desktop session names no platform; the benchmark's own may be headless. Nor does it
  // detach the mixer: the started program reads and writes back the sound server's real master
  // volume at start, as a user's start does.
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("ALSA_CONFIG_PATH");
  // With no address given, a PULSE_SERVER inherited from the benchmark stays as it is.
  if (!SoundServerAddress().empty())
    environment.insert("PULSE_SERVER", QString::fromStdString(SoundServerAddress()));
}

ProgramRun::ProgramRun() {
  for (const char* side : {"data", "playlists", "dlls"})
    std::filesystem::create_directory(folder_.file(side));
  // A failed copy throws, so no object exists without its program. The target name must match the
  // one executable() returns.
  std::filesystem::copy_file(BRINDLE_PROGRAM, folder_.file("qm-brindle"));
  std::filesystem::copy_file(BRINDLE_MEDIA_LIBRARY, folder_.file(kMediaBackendFileName));
  makePrivate(runtime_.path());
}

// The program must end here, not in the base destructor: folder_ and runtime_ are destroyed before
// the base destructor runs, and the program would lose its folders while running.
ProgramRun::~ProgramRun() { kill(); }

void ProgramRun::writeSettings(const std::string& text) const {
  writeFileBytes(folder_.file("data/qmbr.ini"), text);
}

std::string ProgramRun::lastPlaylistSection(const std::string& playlist, int lastId) {
  return "[Playlist]\nLastPL=" + playlist + "\nLastID=" + std::to_string(lastId) + "\n";
}

void ProgramRun::close(unsigned long window) {
  if (!running()) return;
  // This only asks. The program saves and ends on its own time, so the wait follows, and kill
  // comes only once that has run out.
  X11Connection().requestClose(window);
  if (!waitForEnd()) kill();
}

QString ProgramRun::executable() const { return QString::fromStdString(file("qm-brindle")); }

void ProgramRun::addEnvironment(QProcessEnvironment& environment) const {
  ProgramProcess::addEnvironment(environment);
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
}

bool PeerRun::Installed() {
  // All three are needed: the player, its remote control for ask, and the daemon for the private
  // bus.
  return !QStandardPaths::findExecutable("audacious").isEmpty() &&
         !QStandardPaths::findExecutable("audtool").isEmpty() &&
         !QStandardPaths::findExecutable("dbus-daemon").isEmpty();
}

PeerRun::PeerRun() {
  makePrivate(runtime_.path());
  bus_.setProcessChannelMode(QProcess::SeparateChannels);
  bus_.setStandardErrorFile(QProcess::nullDevice());
  // The daemon stays in the foreground so that bus_ remains its handle and can kill it later. It
  // prints its address on standard output, which is why that channel is kept readable.
  bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
  // Reading waits for the address line; if the daemon does not start or stays silent, busAddress_
  // remains empty. trimmed drops the line's end, which would spoil the variable's value.
  if (bus_.waitForStarted(kWaitMs) && bus_.waitForReadyRead(kWaitMs))
    busAddress_ = QString::fromUtf8(bus_.readLine()).trimmed();
}

PeerRun::~PeerRun() {
  // The player goes before its bus, and both before the folders, which are members and destroyed
  // after this body.
  kill();
  if (bus_.state() != QProcess::NotRunning) {
    bus_.kill();
    bus_.waitForFinished(kWaitMs);
  }
}

QString PeerRun::executable() const { return "audacious"; }

void PeerRun::addEnvironment(QProcessEnvironment& environment) const {
  ProgramProcess::addEnvironment(environment);
  environment.insert("HOME", QString::fromStdString(home_.path()));
  // Set, these would take precedence over HOME and lead the peer to the user's own settings;
  // without them it falls back to folders below home_.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    environment.remove(variable);
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path()));
  environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress_);
}

std::string PeerRun::ask(const QStringList& command) const {
  QProcess remote;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The remote control finds the player over the message bus, so it needs the same bus address as
  // the player itself.
  addEnvironment(environment);
  remote.setProcessEnvironment(environment);
  remote.setStandardErrorFile(QProcess::nullDevice());
  remote.start("audtool", command);
  // A command that cannot start also ends up here, as does one that hangs; both give an empty
  // answer.
  if (!remote.waitForFinished(kWaitMs)) {
    remote.kill();
    remote.waitForFinished(kWaitMs);
    return {};
  }
  // Trimmed so that callers can compare the answer directly: "10000" and a line end become
  // "10000".
  return remote.readAllStandardOutput().trimmed().toStdString();
}

void PeerRun::close(unsigned long) {
  if (!running()) return;
  // The peer is ended through its remote control, so the window is not used.
  ask({"shutdown"});
  if (!waitForEnd()) kill();
}

bool PeerRun::handOver(const QStringList& parameters) const {
  QProcess second;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  addEnvironment(environment);
  second.setProcessEnvironment(environment);
  second.setStandardOutputFile(QProcess::nullDevice());
  second.setStandardErrorFile(QProcess::nullDevice());
  // Same environment and leading parameters as the running peer: on the shared bus the second
  // start finds the first and passes its parameters on.
  second.start(executable(), leadingParameters() + parameters);
  return second.waitForFinished(kWaitMs) && second.exitCode() == 0;
}
