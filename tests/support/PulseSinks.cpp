/*
 * Each operation runs one pactl command to its end and judges it by exit status, so no connection
 * to the sound server is kept between calls. PrivateSink holds the module index that pactl
 * printed, which its destructor needs to unload the sink.
 */
#include "PulseSinks.h"

#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <atomic>

namespace {

constexpr int kWaitMs = 20000;

// Runs pactl; false when it fails. output receives what it printed.
bool pactl(const QStringList& arguments, QString* output = nullptr) {
  QProcess process;
  process.start("pactl", arguments);
  // Also false when pactl cannot be started or runs past kWaitMs.
  if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return false;
  if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
  return true;
}

}  // namespace

bool SoundServerRunning() { return pactl({"info"}); }

std::vector<long> SinkVolumes(const std::string& sink) {
  QString output;
  if (!pactl({"get-sink-volume", QString::fromStdString(sink)}, &output)) return {};
  // "Volume: front-left: 30000 /  46% / -20.44 dB,   front-right: 30000 / ..."
  static const QRegularExpression channel(R"([\w-]+: (\d+) /)");
  std::vector<long> volumes;
  // The sample line above yields {30000, 30000}: "Volume:" is skipped because no digits follow it
  // directly.
  for (const QRegularExpressionMatch& match : channel.globalMatch(output))
    volumes.push_back(match.captured(1).toLong());
  return volumes;
}

bool SetSinkVolumes(const std::string& sink, const std::vector<long>& volumes) {
  QStringList arguments{"set-sink-volume", QString::fromStdString(sink)};
  for (long volume : volumes) arguments << QString::number(volume);
  return pactl(arguments);
}

PrivateSink::PrivateSink() {
  // The process id separates test programs running at once, the counter separates sinks within one
  // program.
  static std::atomic<int> count{0};
  const std::string name =
      "brindle-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  QString module;
  if (!pactl({"load-module", "module-null-sink", QString::fromStdString("sink_name=" + name)},
             &module))
    return;
  module_ = module.trimmed().toStdString();
  name_ = name;
}

PrivateSink::~PrivateSink() {
  if (!module_.empty()) pactl({"unload-module", QString::fromStdString(module_)});
}
