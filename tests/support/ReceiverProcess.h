#pragma once

// Runs InstanceReceiver (see InstanceReceiver.h) with a given per-user folder and reads its lines.

#include <QProcess>
#include <QStringList>
#include <string>
#include <vector>

class ReceiverProcess {
 public:
  // Starts the receiver with XDG_RUNTIME_DIR = runtimeDir and offscreen Qt, and waits for its
  // "ready" line; started() tells whether it came.
  explicit ReceiverProcess(const std::string& runtimeDir, const QStringList& arguments = {});
  ~ReceiverProcess();

  bool started() const { return started_; }
  qint64 pid() const { return process_.processId(); }
  // The "mutex ..." line it printed at start.
  const std::string& mutexLine() const { return mutexLine_; }

  // The lines printed since the last call, up to and including the first that begins with
  // prefix; waits at most timeoutMs for it. Empty when it did not come.
  std::vector<std::string> linesUntil(const std::string& prefix, int timeoutMs = 10000);

  // Ends it with SIGKILL and waits until it has gone.
  void kill();

 private:
  QProcess process_;
  std::string pending_;
  std::string mutexLine_;
  bool started_ = false;
};

// The environment of a child that meets its instances in runtimeDir, headless.
QProcessEnvironment InstanceEnvironment(const std::string& runtimeDir);
