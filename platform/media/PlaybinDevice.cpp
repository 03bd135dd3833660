// Threads: everything in this file runs on the user-interface thread; the pipeline's own thread
// and GStreamer's streaming threads only reach it through onReport() (see PlaybinDevice.h).

#include "media/PlaybinDevice.h"

#include <QtGlobal>
#include <algorithm>
#include <optional>

#include "base/Exceptions.h"
#include "base/FileUtils.h"
#include "base/Format.h"
#include "media/AudioLength.h"

namespace {

// A path's URI for the pipeline; a path that cannot be written as one does not open.
std::string openableUri(const std::string& path) {
  // GStreamer's file source would wait in its open for a pipe's writer, or read a device for ever.
  if (PathKindOf(path) == TPathKind::Other)
    throw EMCIDeviceError(
        Format("Cannot open file \"%s\". Not a regular file", QuotedInput(path).c_str()));
  return FileUri(path);
}

}  // namespace

PlaybinDevice::PlaybinDevice(const std::string& path, Events events)
    : source_{path, openableUri(path)}, events_(std::move(events)) {
  lengthMs_ = measureLengthMs(path);
  source_.mpegAudio = !lengthFollowsPipeline_;
}

PlaybinDevice::~PlaybinDevice() {
  if (pipeline_) pipeline_->abandon();
}

int PlaybinDevice::measureLengthMs(const std::string& path) {
  // GStreamer's parser knows the length of MPEG audio without a length header only as an estimate
  // from the bit rate of the frames it has read; the measuring reader counts the frames. Any other
  // length may be corrected by the pipeline's durations.
  if (IsMpegAudioFileName(path))
    if (const std::optional<int> length = MpegAudioFileLengthMs(path)) return *length;
  lengthFollowsPipeline_ = true;
  return ReadAudioLengthMs(path);
}

PipelineThread& PlaybinDevice::pipeline() {
  if (!pipeline_) {
    pipeline_ = PipelineThread::Start(source_, &context_,
                                      [this](const PipelineThread::Report& r) { onReport(r); });
    // A seek asked for before the pipeline existed is where playing starts.
    if (seekPending()) pipeline_->requestSeek(seekAsked_, gint64(lastPositionMs_) * GST_MSECOND);
  }
  return *pipeline_;
}

int PlaybinDevice::positionMs() {
  if (atEnd_) return lengthMs_;
  // Paused or stopped, the position is the one taken when playing was halted; the pipeline may
  // not have halted yet.
  if (state_ == State::Playing && pipeline_ && !seekPending()) {
    if (const std::optional<gint64> position = pipeline_->position()) {
      lastPositionMs_ = ToMilliseconds(*position);
      // Played past its length: the length was too short.
      lengthMs_ = std::max(lengthMs_, lastPositionMs_);
    }
  }
  return lastPositionMs_;
}

void PlaybinDevice::play() {
  state_ = State::Playing;
  if (atEnd_) {
    // Nothing is left to play: the end is reported as if playing had just reached it.
    QMetaObject::invokeMethod(
        &context_, [this] { onEndOfStream(); }, Qt::QueuedConnection);
    return;
  }
  pipeline().requestState(GST_STATE_PLAYING);
}

void PlaybinDevice::pause() {
  positionMs();
  state_ = State::Paused;
  if (pipeline_) pipeline_->requestState(GST_STATE_PAUSED);
}

void PlaybinDevice::stop() {
  positionMs();
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(GST_STATE_PAUSED);
}

void PlaybinDevice::seek(int positionMs) {
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(GST_STATE_PAUSED);
  const int target = std::clamp(positionMs, 0, lengthMs_);
  if (target == lengthMs_) {
    atEnd_ = true;
    return;
  }
  atEnd_ = false;
  lastPositionMs_ = target;
  ++seekAsked_;
  if (pipeline_) pipeline_->requestSeek(seekAsked_, gint64(target) * GST_MSECOND);
}

void PlaybinDevice::onReport(const PipelineThread::Report& report) {
  switch (report.kind) {
    case PipelineThread::Report::Kind::EndOfStream:
      // The end of the position a later seek left behind.
      if (!seekPending()) onEndOfStream();
      break;
    case PipelineThread::Report::Kind::Error:
      onError(report.errorText);
      break;
    case PipelineThread::Report::Kind::DurationChanged:
      onDurationChanged();
      break;
    case PipelineThread::Report::Kind::SeekDone:
      seekDone_ = report.seek;
      break;
  }
}

void PlaybinDevice::onEndOfStream() {
  atEnd_ = true;
  lastPositionMs_ = lengthMs_;
  if (state_ != State::Playing) return;
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(GST_STATE_PAUSED);
  if (events_.ended) events_.ended();
}

void PlaybinDevice::onError(const std::string& text) {
  qWarning("Playback stopped: %s", text.c_str());
  // Keep the position reached; READY then drops the broken stream, and the next play or stop
  // starts it again from the beginning.
  positionMs();
  pipeline_->requestState(GST_STATE_READY);
  const bool wasPlaying = state_ == State::Playing;
  state_ = State::Stopped;
  if (wasPlaying && events_.failed) events_.failed();
}

void PlaybinDevice::onDurationChanged() {
  if (!lengthFollowsPipeline_) return;
  if (const std::optional<gint64> duration = pipeline_->duration())
    lengthMs_ = std::max(ToMilliseconds(*duration), lastPositionMs_);
}
