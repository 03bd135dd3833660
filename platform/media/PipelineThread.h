#pragma once

// The GStreamer pipeline of one audio file (AudioPipeline.h), built, driven and taken down on a
// thread of its own, so that nothing the sound server does (the sink's connect in NULL -> READY, a
// cork in PLAYING -> PAUSED, the disconnect of the take-down) ever holds up the caller.
//
// Threads: the caller (the user-interface thread) starts the object, asks for states and seeks
// and reads the position; each call only records or reads under a lock and returns at once. The
// pipeline thread builds the pipeline, then carries out what was asked one step at a time, each
// only after the state change before it has completed, so that no seek meets a pending state
// change; after abandon() it takes the pipeline down and ends. GStreamer's streaming threads post
// on the pipeline's bus; the reports the caller needs are handed to the context object's thread as
// queued calls.

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/AudioPipeline.h"
#include "media/GStreamerSupport.h"
#include "media/MediaBackend.h"

class PipelineThread : public TPipeline {
 public:
  using Report = TPipelineReport;

  // Starts the thread, which builds the pipeline for source and brings it to PAUSED; where it
  // cannot be built, every request for PLAYING gets an Error. handler runs on context's thread,
  // never after abandon() has returned or context has ended.
  static std::shared_ptr<PipelineThread> Start(AudioSource source, QObject* context,
                                               Handler handler);

  PipelineThread(const PipelineThread&) = delete;
  PipelineThread& operator=(const PipelineThread&) = delete;

  // READY, PAUSED or PLAYING; the latest request wins.
  void requestState(TPipelineState state) override;
  // A flushing, accurate seek to position (nanoseconds), carried out in PAUSED before the state
  // asked for is taken again; the latest request wins. SeekDone with id follows once the pipeline
  // has prerolled at the target, and comes after every bus message of the old position.
  void requestSeek(unsigned id, std::int64_t position) override;
  // What the pipeline reports, in nanoseconds; nullopt before it is built or when it does not know.
  std::optional<std::int64_t> position() const override;
  std::optional<std::int64_t> duration() const override;

  // Ends every report; the thread takes the pipeline down without the caller waiting, and ends.
  void abandon() override;

 private:
  PipelineThread(AudioSource source, QObject* context, Handler handler);

  void run();
  std::string build();
  void refuse(unsigned seek, GstState state, const std::string& failure);
  bool changeState(GstState state);
  bool settle(GstStateChangeReturn change);
  void seekTo(unsigned id, gint64 position);
  void takeDown();
  std::optional<gint64> query(bool position) const;
  void report(Report report);
  static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);

  const AudioSource source_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Guarded by mutex_.
  QObject* context_;
  Handler handler_;
  bool abandoned_ = false;
  GstElement* pipeline_ = nullptr;  // owned by the pipeline thread, set once built
  GstState wantedState_ = GST_STATE_PAUSED;
  unsigned wantedSeek_ = 0;
  gint64 seekPosition_ = 0;

  // The pipeline thread's own.
  GstState reachedState_ = GST_STATE_NULL;
  unsigned doneSeek_ = 0;
};
