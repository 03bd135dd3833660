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

constexpr std::int64_t kNanosecondsPerMs = 1000000;

// GStreamer's file source would wait in its open for a pipe's writer, or read a device for ever.
const std::string& regularFile(const std::string& path) {
  if (PathKindOf(path) == TPathKind::Other)
    throw EMCIDeviceError(
        Format("Cannot open file \"%s\". Not a regular file", QuotedInput(path).c_str()));
  return path;
}

}  // namespace

PlaybinDevice::PlaybinDevice(const std::string& path, Events events)
    : path_(regularFile(path)), events_(std::move(events)) {
  lengthMs_ = measureLengthMs(path);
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

TPipeline* PlaybinDevice::pipeline() {
  if (!pipeline_) {
    try {
      pipeline_ = MediaBackend().startPipeline(
          path_, !lengthFollowsPipeline_, &context_,
          [this](const TPipelineReport& r) { onReport(r); });
    } catch (const EMCIDeviceError& error) {
      QMetaObject::invokeMethod(
          &context_, [this, text = error.Message] { onError(text); }, Qt::QueuedConnection);
      return nullptr;
    }
    // A seek asked for before the pipeline existed is where playing starts.
    if (seekPending())
      pipeline_->requestSeek(seekAsked_, std::int64_t(lastPositionMs_) * kNanosecondsPerMs);
  }
  return pipeline_.get();
}

int PlaybinDevice::positionMs() {
  if (atEnd_) return lengthMs_;
  // Paused or stopped, the position is the one taken when playing was halted; the pipeline may
  // not have halted yet.
  if (state_ == State::Playing && pipeline_ && !seekPending()) {
    if (const std::optional<std::int64_t> position = pipeline_->position()) {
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
  if (TPipeline* started = pipeline()) started->requestState(TPipelineState::Playing);
}

void PlaybinDevice::pause() {
  positionMs();
  state_ = State::Paused;
  if (pipeline_) pipeline_->requestState(TPipelineState::Paused);
}

void PlaybinDevice::stop() {
  positionMs();
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(TPipelineState::Paused);
}

void PlaybinDevice::seek(int positionMs) {
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(TPipelineState::Paused);
  const int target = std::clamp(positionMs, 0, lengthMs_);
  if (target == lengthMs_) {
    atEnd_ = true;
    return;
  }
  atEnd_ = false;
  lastPositionMs_ = target;
  ++seekAsked_;
  if (pipeline_) pipeline_->requestSeek(seekAsked_, std::int64_t(target) * kNanosecondsPerMs);
}

void PlaybinDevice::onReport(const TPipelineReport& report) {
  switch (report.kind) {
    case TPipelineReport::Kind::EndOfStream:
      // The end of the position a later seek left behind.
      if (!seekPending()) onEndOfStream();
      break;
    case TPipelineReport::Kind::Error:
      onError(report.errorText);
      break;
    case TPipelineReport::Kind::DurationChanged:
      onDurationChanged();
      break;
    case TPipelineReport::Kind::SeekDone:
      seekDone_ = report.seek;
      break;
  }
}

void PlaybinDevice::onEndOfStream() {
  atEnd_ = true;
  lastPositionMs_ = lengthMs_;
  if (state_ != State::Playing) return;
  state_ = State::Stopped;
  if (pipeline_) pipeline_->requestState(TPipelineState::Paused);
  if (events_.ended) events_.ended();
}

void PlaybinDevice::onError(const std::string& text) {
  qWarning("Playback stopped: %s", text.c_str());
  // Keep the position reached; READY then drops the broken stream, and the next play or stop
  // starts it again from the beginning.
  positionMs();
  if (pipeline_) pipeline_->requestState(TPipelineState::Ready);
  const bool wasPlaying = state_ == State::Playing;
  state_ = State::Stopped;
  if (wasPlaying && events_.failed) events_.failed();
}

void PlaybinDevice::onDurationChanged() {
  if (!lengthFollowsPipeline_) return;
  if (const std::optional<std::int64_t> duration = pipeline_->duration())
    lengthMs_ = std::max(ToMilliseconds(*duration), lastPositionMs_);
}
