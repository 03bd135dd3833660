// Threads: everything in this file runs on the user-interface thread; GStreamer's streaming
// threads only post the messages that handleBusMessages() takes from the bus (see PlaybinDevice.h).

#include "media/PlaybinDevice.h"

#include <QtGlobal>
#include <algorithm>
#include <optional>

#include "base/Exceptions.h"
#include "base/FileUtils.h"
#include "base/Format.h"
#include "media/AudioLength.h"

namespace {

// playbin's "flags" bit for audio; with it alone, video and subtitles are never decoded or shown.
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr int kOpenTimeoutSeconds = 10;

GstElement* makeElement(const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (!element) throw EMCIDeviceError(Format("GStreamer has no %s element", factory));
  return element;
}

// Where a PulseAudio-compatible sound server answers (PulseAudio, PipeWire's pulse service), its
// sink, already connected; otherwise the automatic sink, which tries every output GStreamer knows
// (and loads each one's plugin) to find one that works. Returns a floating reference.
GstElement* makeAudioSink() {
  if (GstElement* pulse = gst_element_factory_make("pulsesink", nullptr)) {
    if (gst_element_set_state(pulse, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) return pulse;
    gst_element_set_state(pulse, GST_STATE_NULL);
    gst_object_unref(gst_object_ref_sink(pulse));
  }
  return makeElement("autoaudiosink");
}

}  // namespace

void PlaybinDevice::PipelineDeleter::operator()(GstElement* pipeline) const {
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

PlaybinDevice::PlaybinDevice(const std::string& path, Events events) : events_(std::move(events)) {
  // GStreamer's file source would wait in its open for a pipe's writer, or read a device for ever.
  if (PathKindOf(path) == TPathKind::Other)
    throw EMCIDeviceError(
        Format("Cannot open file \"%s\". Not a regular file", QuotedInput(path).c_str()));
  EnsureGStreamer();
  build(path);
  waitUntilOpen();
  lengthMs_ = measureLengthMs(path);
}

PlaybinDevice::~PlaybinDevice() = default;

void PlaybinDevice::build(const std::string& path) {
  const std::string uri = FileUri(path);
  pipeline_.reset(GST_ELEMENT(gst_object_ref_sink(makeElement("playbin"))));
  // playbin takes the floating reference of the sink.
  g_object_set(pipeline_.get(), "uri", uri.c_str(), "flags", kPlayFlagAudio, "audio-sink",
               makeAudioSink(), nullptr);

  bus_.reset(gst_element_get_bus(pipeline_.get()));
  GPollFD wakeUp;
  gst_bus_get_pollfd(bus_.get(), &wakeUp);
  busNotifier_ = std::make_unique<QSocketNotifier>(wakeUp.fd, QSocketNotifier::Read);
  QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, busNotifier_.get(),
                   [this] { handleBusMessages(); });
}

void PlaybinDevice::waitUntilOpen() {
  opening_ = true;
  openDone_ = false;
  openError_.clear();
  const GstStateChangeReturn change = gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
  if (change == GST_STATE_CHANGE_FAILURE) {
    // The error that made it fail is already on the bus.
    handleBusMessages();
  } else if (change == GST_STATE_CHANGE_ASYNC) {
    const gint64 deadline = g_get_monotonic_time() + gint64(kOpenTimeoutSeconds) * G_USEC_PER_SEC;
    while (!openDone_ && openError_.empty()) {
      const gint64 left = deadline - g_get_monotonic_time();
      if (left <= 0) {
        opening_ = false;
        throw EMCIDeviceError(
            Format("The media file did not open within %d seconds", kOpenTimeoutSeconds));
      }
      GstMessagePtr message(gst_bus_timed_pop(bus_.get(), left * GST_USECOND));
      if (message) handleMessage(message.get());
    }
  }
  opening_ = false;
  if (!openError_.empty()) throw EMCIDeviceError(openError_);
  if (change == GST_STATE_CHANGE_FAILURE) throw EMCIDeviceError("The media file cannot be opened");
}

int PlaybinDevice::measureLengthMs(const std::string& path) {
  // GStreamer's parser knows the length of MPEG audio without a length header only as an estimate
  // from the bit rate of the frames it has read; the measuring reader counts the frames.
  const bool mpegAudio = IsMpegAudioFileName(path);
  if (mpegAudio)
    if (const std::optional<int> length = MpegAudioFileLengthMs(path)) return *length;
  gint64 duration = -1;
  if (gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &duration) && duration >= 0) {
    lengthFollowsPipeline_ = true;
    return ToMilliseconds(duration);
  }
  if (mpegAudio) return 0;
  try {
    return ReadAudioLengthMs(path);
  } catch (const EMCIDeviceError&) {
    return 0;
  }
}

int PlaybinDevice::positionMs() {
  if (atEnd_) return lengthMs_;
  gint64 position = -1;
  if (gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &position) && position >= 0) {
    lastPositionMs_ = ToMilliseconds(position);
    // Played past its length: the length was too short.
    lengthMs_ = std::max(lengthMs_, lastPositionMs_);
  }
  return lastPositionMs_;
}

void PlaybinDevice::play() {
  state_ = State::Playing;
  if (atEnd_) {
    // Nothing is left to play: the end is reported as if playing had just reached it.
    gst_bus_post(bus_.get(), gst_message_new_eos(GST_OBJECT(pipeline_.get())));
    return;
  }
  gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
}

void PlaybinDevice::pause() {
  gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
  state_ = State::Paused;
}

void PlaybinDevice::stop() {
  gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
  state_ = State::Stopped;
}

void PlaybinDevice::seek(int positionMs) {
  // An end of stream posted before the seek belongs to the old position: handle it first, so that
  // it cannot mark the new position as the end.
  handleBusMessages();
  const State before = state_;
  gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
  state_ = State::Stopped;
  const int target = std::clamp(positionMs, 0, lengthMs_);
  if (target == lengthMs_) {
    atEnd_ = true;
    return;
  }
  if (!gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME,
                               GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                               target * GST_MSECOND)) {
    // A seek that failed changes nothing: playing goes on where it was.
    if (before == State::Playing) play();
    state_ = before;
    throw EMCIDeviceError(Format("The media file cannot seek to %d ms", target));
  }
  atEnd_ = false;
  lastPositionMs_ = target;
}

void PlaybinDevice::handleBusMessages() {
  while (GstMessagePtr message{gst_bus_pop(bus_.get())}) handleMessage(message.get());
}

void PlaybinDevice::handleMessage(GstMessage* message) {
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      onEndOfStream();
      break;
    case GST_MESSAGE_ERROR:
      onError(message);
      break;
    case GST_MESSAGE_ASYNC_DONE:
      onAsyncDone();
      break;
    case GST_MESSAGE_DURATION_CHANGED:
      onDurationChanged();
      break;
    default:
      break;
  }
}

void PlaybinDevice::onEndOfStream() {
  atEnd_ = true;
  lastPositionMs_ = lengthMs_;
  if (state_ != State::Playing) return;
  state_ = State::Stopped;
  if (events_.ended) events_.ended();
}

void PlaybinDevice::onError(GstMessage* message) {
  GError* error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  const std::string text = TakeErrorMessage(error);
  if (opening_) {
    if (openError_.empty()) openError_ = text.empty() ? "The media file cannot be opened" : text;
    return;
  }
  qWarning("Playback stopped: %s", text.c_str());
  // Keep the position reached; READY then drops the broken stream, and the next play or stop
  // starts it again from the beginning.
  positionMs();
  gst_element_set_state(pipeline_.get(), GST_STATE_READY);
  const bool wasPlaying = state_ == State::Playing;
  state_ = State::Stopped;
  if (wasPlaying && events_.failed) events_.failed();
}

void PlaybinDevice::onAsyncDone() { openDone_ = true; }

void PlaybinDevice::onDurationChanged() {
  if (!lengthFollowsPipeline_) return;
  gint64 duration = -1;
  if (gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &duration) && duration >= 0)
    lengthMs_ = std::max(ToMilliseconds(duration), lastPositionMs_);
}
