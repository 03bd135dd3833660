/*
 * Runs the receiver as a child process and cuts its standard output into whole lines. Output that
 * is not yet a full line, or that follows a matched one, stays in pending_ for the next
 * linesUntil() call. The constructor's wait for "ready" uses up the lines before it, which is why
 * the mutex line is kept separately.
 */
#include "ReceiverProcess.h"

#include <QDeadlineTimer>

QProcessEnvironment InstanceEnvironment(const std::string& runtimeDir) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeDir));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

ReceiverProcess::ReceiverProcess(const std::string& runtimeDir, const QStringList& arguments) {
  process_.setProcessEnvironment(InstanceEnvironment(runtimeDir));
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(BRINDLE_INSTANCE_RECEIVER, arguments);
  if (!process_.waitForStarted(10000)) return;
  const std::vector<std::string> lines = linesUntil("ready");
  if (lines.empty()) return;
  for (const std::string& line : lines)
    if (line.rfind("mutex ", 0) == 0) mutexLine_ = line;
  started_ = true;
}

ReceiverProcess::~ReceiverProcess() { kill(); }

std::vector<std::string> ReceiverProcess::linesUntil(const std::string& prefix, int timeoutMs) {
  std::vector<std::string> lines;
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    pending_ += process_.readAllStandardOutput().toStdString();
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
      // With "a", "ready" and "b" pending, a wait for "ready" returns the first two and leaves "b"
      // for the next call.
      if (lines.back().rfind(prefix, 0) == 0) return lines;
    }
    // Checked after reading, so the last output of a child that has ended is still searched. Lines
    // already taken in this call are dropped with the empty result.
    if (deadline.hasExpired() || process_.state() != QProcess::Running) return {};
    process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
  }
}

void ReceiverProcess::kill() {
  // Makes a second call harmless, as when a test kills the receiver and the destructor follows.
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(10000);
}
