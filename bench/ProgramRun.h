#pragma once

// The built program, or the peer player, in a process of its own as a user starts it: on the X
// display of DISPLAY, with the benchmark's sound server, and with folders of its own that keep its
// settings and playlists from one start to the next (warm). Times count from the call of start.

#include <sys/types.h>

#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <string>

#include "TempDir.h"

class ProgramProcess {
 public:
  virtual ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Starts the program; false when it could not be started.
  bool start(const QStringList& parameters = {});
  // Kills the program and waits until it has gone.
  void kill();
  bool running() const { return process_.state() == QProcess::Running; }
  pid_t pid() const { return pid_t(process_.processId()); }
  // Milliseconds since the last call of start.
  double elapsedMs() const;
  // Waits until the program has ended by itself; false when it has not within seconds.
  bool waitForEnd();
  // Ends the program as a user does, so that it keeps its settings and playlist (window: its main
  // window); kills it when it does not end.
  virtual void close(unsigned long window) = 0;

 protected:
  ProgramProcess() = default;
  virtual QString executable() const = 0;
  // Parameters every start passes before the caller's.
  virtual QStringList leadingParameters() const { return {}; }
  // The environment of every start: the benchmark's, on the display, with the sound server.
  virtual void addEnvironment(QProcessEnvironment& environment) const;

  static constexpr int kWaitMs = 20000;

 private:
  QProcess process_;
  std::int64_t startNs_ = 0;
};

// A copy of the built program in a program folder of its own (data, playlists, dlls beside it),
// with a meeting folder of its own so that it is always the first instance.
class ProgramRun : public ProgramProcess {
 public:
  ProgramRun();
  ~ProgramRun() override;

  // A path in the program's folder.
  std::string file(const std::string& relative) const { return folder_.file(relative); }
  // Writes the settings file, data/qmbr.ini.
  void writeSettings(const std::string& text) const;
  // The settings' section that reopens the playlist file at start with row lastId loaded.
  static std::string lastPlaylistSection(const std::string& playlist, int lastId);
  // Sends what the close box sends.
  void close(unsigned long window) override;

 protected:
  QString executable() const override;
  void addEnvironment(QProcessEnvironment& environment) const override;

 private:
  TempDir folder_;
  TempDir runtime_;
};

// The peer player, Audacious, with a home (settings, playlists), a meeting folder and a message
// bus of its own.
class PeerRun : public ProgramProcess {
 public:
  // Whether the peer is installed; its figures are left out where it is not.
  static bool Installed();
  PeerRun();
  ~PeerRun() override;

  // Asks the running peer through its remote control; its answer, "" when it gave none.
  std::string ask(const QStringList& command) const;
  // Ends the running peer as its Quit does.
  void close(unsigned long window) override;
  // Runs a second start of the peer with parameters, which hands them to the running one, and
  // waits for it to end; false when it failed.
  bool handOver(const QStringList& parameters) const;

 protected:
  QString executable() const override;
  // The peer in its GTK interface, the one its published figures were taken with.
  QStringList leadingParameters() const override { return {"--gtk"}; }
  void addEnvironment(QProcessEnvironment& environment) const override;

 private:
  TempDir home_;
  TempDir runtime_;
  QProcess bus_;
  QString busAddress_;
};

// Sleeps, letting no event loop run.
void SleepMs(int milliseconds);
