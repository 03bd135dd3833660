#pragma once

// The playing device: one audio file, measured when it opens and played on a GStreamer pipeline
// (AudioPipeline.h, never with video). The pipeline is only built at the first play, so an opened
// file costs no pipeline, no sound-server round trip and no media library (MediaBackend.h) until
// then.
//
// Threads: every method and both events run on the thread that made the device, the
// user-interface thread. The pipeline lives on a thread of its own (PipelineThread.h), which
// carries out the states and seeks asked for here one after the other and takes the pipeline down
// when the device closes, so that no command waits on GStreamer or the sound server. What the
// pipeline reports (the end, errors, a new duration, a seek done) reaches this object as queued
// calls on the user-interface thread, in the order it was posted.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "media/MediaBackend.h"

class PlaybinDevice {
 public:
  enum class State { Stopped, Playing, Paused };

  struct Events {
    // Playing reached the end of the track; the position now equals the length.
    std::function<void()> ended;
    // Playing stopped on an error (a broken file, a lost sound output).
    std::function<void()> failed;
  };

  // Opens the file at path, stopped at position 0, and measures its length (AudioLength.h).
  // Raises EMCIDeviceError with the measuring error's text when the file cannot be opened or
  // read as audio, and without opening it for a path that names something other than a regular
  // file or a folder (a pipe, a device, a socket). The events are raised from the message loop and
  // must not destroy the device.
  PlaybinDevice(const std::string& path, Events events);
  // Closes the file at once; the pipeline is taken down on its own thread, which touches nothing
  // of this device after this returns.
  ~PlaybinDevice();
  PlaybinDevice(const PlaybinDevice&) = delete;
  PlaybinDevice& operator=(const PlaybinDevice&) = delete;

  State state() const { return state_; }
  // The length in milliseconds (0 for a file without samples). MPEG audio is measured from its
  // frames (GStreamer only estimates it from the frames read so far); any other file by its
  // headers, and then follows the durations GStreamer reports while it plays. A length that turns
  // out too short grows with the position.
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
  void seek(int positionMs);

 private:
  int measureLengthMs(const std::string& path);
  // Null when the pipeline cannot be started; its failure is then reported as a play's error.
  TPipeline* pipeline();

  void onReport(const TPipelineReport& report);
  void onEndOfStream();
  void onError(const std::string& text);
  void onDurationChanged();
  bool seekPending() const { return seekDone_ != seekAsked_; }

  const std::string path_;
  Events events_;
  // Queued reports are delivered to it while the device lives, and dropped with it.
  QObject context_;
  std::shared_ptr<TPipeline> pipeline_;

  State state_ = State::Stopped;
  int lengthMs_ = 0;
  bool lengthFollowsPipeline_ = false;  // GStreamer's durations may correct the length
  int lastPositionMs_ = 0;
  bool atEnd_ = false;
  // Seeks asked for and done; while one is pending, the position is its target and an end of
  // stream belongs to the old position.
  unsigned seekAsked_ = 0;
  unsigned seekDone_ = 0;
};
