#pragma once

// The playing device: one audio file on a GStreamer playbin, never with video, played through the
// PulseAudio-compatible sound server where one answers, else through GStreamer's automatic audio
// sink.
//
// Threads: every method and both events run on the thread that made the device, the
// user-interface thread. GStreamer's own streaming threads read, decode and play the file; they
// touch nothing of ours and only post messages on the pipeline's bus. A QSocketNotifier watches the
// bus's wake-up descriptor, so the messages are taken from the bus and handled on the
// user-interface thread, in the order they were posted; the wait for the file to open reads the
// bus directly on the same thread.

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "media/GStreamerSupport.h"

class PlaybinDevice {
 public:
  enum class State { Stopped, Playing, Paused };

  struct Events {
    // Playing reached the end of the track; the position now equals the length.
    std::function<void()> ended;
    // Playing stopped on an error (a broken file, a lost sound output).
    std::function<void()> failed;
  };

  // Opens the file at path and waits, at most 10 seconds, until it is ready to play at position 0,
  // stopped. Raises EMCIDeviceError carrying GStreamer's error text when the file cannot be opened
  // (missing, not audio, no decoder) or does not open in time, and without opening it for a path
  // that names something other than a regular file or a folder (a pipe, a device, a socket). The events are raised from the
  // message loop and must not destroy the device.
  PlaybinDevice(const std::string& path, Events events);
  // Closes the file; GStreamer's threads have ended when it returns.
  ~PlaybinDevice();
  PlaybinDevice(const PlaybinDevice&) = delete;
  PlaybinDevice& operator=(const PlaybinDevice&) = delete;

  State state() const { return state_; }
  // The length in milliseconds (0 for a file without samples). MPEG audio is measured from its
  // frames when it opens (GStreamer only estimates it from the frames read so far); any other file
  // takes GStreamer's duration and follows the durations GStreamer reports while it plays, or is
  // measured from the file when GStreamer does not know it. A length that turns out too short grows
  // with the position.
  int lengthMs() const { return lengthMs_; }
  // The position in milliseconds, within 0 .. lengthMs(); exactly lengthMs() once the end is
  // reached.
  int positionMs();

  // Plays from the current position. At the end of the track it ends at once (ended is raised).
  // A failure is reported only through the failed event.
  void play();
  // Holds the position; Paused, or Stopped for stop().
  void pause();
  void stop();
  // Stops and moves to positionMs (held within 0 .. lengthMs(); the length itself is the end).
  // Raises EMCIDeviceError when the file cannot seek.
  void seek(int positionMs);

 private:
  struct PipelineDeleter {
    void operator()(GstElement* pipeline) const;
  };

  void build(const std::string& path);
  void waitUntilOpen();
  int measureLengthMs(const std::string& path);

  // The bus handler: every waiting message, then one function per message type.
  void handleBusMessages();
  void handleMessage(GstMessage* message);
  void onEndOfStream();
  void onError(GstMessage* message);
  void onAsyncDone();
  void onDurationChanged();

  Events events_;
  std::unique_ptr<GstElement, PipelineDeleter> pipeline_;
  GObjectPtr<GstBus> bus_;
  std::unique_ptr<QSocketNotifier> busNotifier_;

  State state_ = State::Stopped;
  int lengthMs_ = 0;
  bool lengthFollowsPipeline_ = false;  // the length is GStreamer's duration
  int lastPositionMs_ = 0;
  bool atEnd_ = false;
  // While the file opens, errors go to openError_ instead of the failed event.
  bool opening_ = false;
  bool openDone_ = false;
  std::string openError_;
};
