// Threads: see PipelineThread.h. The public methods run on the caller's thread and only touch the
// members guarded by mutex_; run() and everything it calls run on the pipeline thread;
// onBusMessage() runs on whichever GStreamer thread posts, and only calls report().

#include "media/PipelineThread.h"

#include <QtGlobal>
#include <chrono>
#include <thread>

#include "base/Exceptions.h"
#include "base/Format.h"
#include "media/AudioPipeline.h"

namespace {

constexpr int kSettleTimeoutSeconds = 10;
constexpr GstClockTime kSettleSlice = 100 * GST_MSECOND;

// The pipeline threads still running. A thread may outlive its device (a take-down that waits on
// a stalled sound server); at exit the process gives them a moment to finish, but never waits on a
// server that does not answer.
class RunningThreads {
 public:
  void add() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
  }
  void remove() {
    std::lock_guard<std::mutex> lock(mutex_);
    --count_;
    ended_.notify_all();
  }
  void waitBriefly() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(1), [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int count_ = 0;
};

RunningThreads& runningThreads() {
  // Never destroyed: a thread still running at exit may remove itself later.
  static RunningThreads* const threads = new RunningThreads;
  static const struct WaitAtExit {
    ~WaitAtExit() { threads->waitBriefly(); }
  } waitAtExit;
  return *threads;
}

}  // namespace

std::shared_ptr<PipelineThread> PipelineThread::Start(AudioSource source, QObject* context,
                                                      Handler handler) {
  std::shared_ptr<PipelineThread> self(
      new PipelineThread(std::move(source), context, std::move(handler)));
  runningThreads().add();
  // The thread keeps the object alive until it has taken the pipeline down.
  std::thread([self] {
    self->run();
    runningThreads().remove();
  }).detach();
  return self;
}

PipelineThread::PipelineThread(AudioSource source, QObject* context, Handler handler)
    : source_(std::move(source)), context_(context), handler_(std::move(handler)) {}

void PipelineThread::requestState(TPipelineState state) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (state) {
    case TPipelineState::Ready:
      wantedState_ = GST_STATE_READY;
      break;
    case TPipelineState::Paused:
      wantedState_ = GST_STATE_PAUSED;
      break;
    case TPipelineState::Playing:
      wantedState_ = GST_STATE_PLAYING;
      break;
  }
  changed_.notify_all();
}

void PipelineThread::requestSeek(unsigned id, std::int64_t position) {
  std::lock_guard<std::mutex> lock(mutex_);
  wantedSeek_ = id;
  seekPosition_ = position;
  changed_.notify_all();
}

std::optional<std::int64_t> PipelineThread::position() const { return query(true); }

std::optional<std::int64_t> PipelineThread::duration() const { return query(false); }

std::optional<gint64> PipelineThread::query(bool position) const {
  GstElement* pipeline = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pipeline_) return std::nullopt;
    pipeline = GST_ELEMENT(gst_object_ref(pipeline_));
  }
  gint64 value = -1;
  const bool known = position ? gst_element_query_position(pipeline, GST_FORMAT_TIME, &value)
                              : gst_element_query_duration(pipeline, GST_FORMAT_TIME, &value);
  gst_object_unref(pipeline);
  if (!known || value < 0) return std::nullopt;
  return value;
}

void PipelineThread::abandon() {
  std::lock_guard<std::mutex> lock(mutex_);
  abandoned_ = true;
  context_ = nullptr;
  handler_ = nullptr;
  changed_.notify_all();
}

void PipelineThread::report(Report report) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!context_) return;
  QMetaObject::invokeMethod(
      context_, [handler = handler_, report = std::move(report)] { handler(report); },
      Qt::QueuedConnection);
}

void PipelineThread::run() {
  const std::string failure = build();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return abandoned_ || wantedSeek_ != doneSeek_ || wantedState_ != reachedState_;
    });
    if (abandoned_) break;
    const unsigned seek = wantedSeek_;
    const gint64 position = seekPosition_;
    const GstState state = wantedState_;
    lock.unlock();
    if (!failure.empty())
      refuse(seek, state, failure);
    else if (seek != doneSeek_)
      seekTo(seek, position);
    else
      changeState(state);
    lock.lock();
  }
  lock.unlock();
  takeDown();
}

// Without a pipeline every step is done at once, and each play hears why nothing plays.
void PipelineThread::refuse(unsigned seek, GstState state, const std::string& failure) {
  if (seek != doneSeek_) {
    doneSeek_ = seek;
    report({Report::Kind::SeekDone, {}, seek});
  }
  if (state == reachedState_) return;
  reachedState_ = state;
  if (state == GST_STATE_PLAYING) report({Report::Kind::Error, failure});
}

std::string PipelineThread::build() {
  GstElement* pipeline = nullptr;
  try {
    EnsureGStreamer();
    pipeline = BuildAudioPipeline(source_);
  } catch (const Exception& error) {
    return error.Message;
  }
  GstBus* bus = gst_element_get_bus(pipeline);
  gst_bus_set_sync_handler(bus, &PipelineThread::onBusMessage, this, nullptr);
  gst_object_unref(bus);
  std::lock_guard<std::mutex> lock(mutex_);
  pipeline_ = pipeline;
  return {};
}

bool PipelineThread::changeState(GstState state) {
  reachedState_ = state;
  return settle(gst_element_set_state(pipeline_, state));
}

// Waits until the state change or the preroll under way has completed, so that the next step
// meets a pipeline at rest; gives up when the device is abandoned or nothing completes in time.
bool PipelineThread::settle(GstStateChangeReturn change) {
  const gint64 deadline = g_get_monotonic_time() + gint64(kSettleTimeoutSeconds) * G_USEC_PER_SEC;
  while (change == GST_STATE_CHANGE_ASYNC) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (abandoned_) return false;
    }
    if (g_get_monotonic_time() > deadline) {
      report({Report::Kind::Error,
              Format("The media file did not start within %d seconds", kSettleTimeoutSeconds)});
      return false;
    }
    change = gst_element_get_state(pipeline_, nullptr, nullptr, kSettleSlice);
  }
  if (change != GST_STATE_CHANGE_FAILURE) return true;
  // The error that made it fail is on the bus as a rule; this one makes sure the device hears.
  report({Report::Kind::Error, "The media file cannot be played"});
  return false;
}

void PipelineThread::seekTo(unsigned id, gint64 position) {
  // A seek is only carried out on a prerolled, paused pipeline.
  if (reachedState_ == GST_STATE_PAUSED || changeState(GST_STATE_PAUSED)) {
    if (gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                position))
      settle(GST_STATE_CHANGE_ASYNC);
    else
      qWarning("The media file cannot seek to %lld ms",
               static_cast<long long>(position / GST_MSECOND));
  }
  doneSeek_ = id;
  report({Report::Kind::SeekDone, {}, id});
}

void PipelineThread::takeDown() {
  GstElement* pipeline = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(pipeline, pipeline_);
  }
  if (!pipeline) return;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  GstBus* bus = gst_element_get_bus(pipeline);
  gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
  gst_object_unref(bus);
  gst_object_unref(pipeline);
}

GstBusSyncReply PipelineThread::onBusMessage(GstBus*, GstMessage* message, gpointer self) {
  auto* thread = static_cast<PipelineThread*>(self);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      thread->report({Report::Kind::EndOfStream, {}});
      break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      std::string text = TakeErrorMessage(error);
      if (text.empty()) text = "The media file cannot be played";
      thread->report({Report::Kind::Error, std::move(text)});
      break;
    }
    case GST_MESSAGE_DURATION_CHANGED:
      thread->report({Report::Kind::DurationChanged, {}});
      break;
    default:
      break;
  }
  return GST_BUS_DROP;
}
