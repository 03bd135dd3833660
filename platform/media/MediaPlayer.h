#pragma once

// The framework's media-player component: an invisible object that opens one media file at a
// time, plays, pauses, stops and seeks it, reports its length and position, and sends a
// completion notice through OnNotify.
//
// Threads: everything here, OnNotify included, runs on the user-interface thread. The GStreamer
// threads that play the file stay inside the playing device (PlaybinDevice.h); what they report
// reaches this object through the message loop, and every notice is itself delivered as a queued
// event, never inside the command that caused it.
//
// Times are counts of milliseconds for every device; there is no other time format.
//
// The notify flag: SetNotify(value) chooses for the next command that is carried out whether it
// asks for a completion notice. Play asks for one unless the flag was set false just before; every
// other command (Open, Close, Pause, Stop, Rewind, SetPosition) asks only when it was set true just
// before. The notice of a play comes when playing reaches the end of the track or fails; a later
// command that ends that play (another play, pause, stop, seek, rewind, open, close) sends it at
// once as superseded or aborted. Any other command's notice comes as soon as it is done. A command
// that raises an error or does nothing (Close with no device, Pause while stopped) leaves the flag
// for the next one.

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class PlaybinDevice;
class TFileStream;

// The device's mode; mpNotReady while no device is open.
enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused };

class TMediaPlayerComponent : public QObject {
  Q_OBJECT

 public:
  explicit TMediaPlayerComponent(QObject* parent = nullptr);
  ~TMediaPlayerComponent() override;

  // The file that Open opens (UTF-8 path). A change takes effect at the next Open.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

  // A measuring component opens its files only to read their lengths: Open reads the length from
  // the file (TagLib, else GStreamer's discoverer) and builds no player; Position is 0 and the
  // playing commands raise EMCIDeviceError. False by default. A change takes effect at the next
  // Open.
  bool MeasureOnly() const { return measureOnly_; }
  void SetMeasureOnly(bool measureOnly) { measureOnly_ = measureOnly; }

  // Opens FileName, closing any open device first, and returns with the file stopped at position 0
  // and its length read (AudioLength.h); the playing pipeline is only built at the first Play, and
  // no command waits on it. Raises EMCIDeviceError with the length reader's text when the file
  // cannot be opened or read as audio; no device is open then.
  void Open();
  // Open for a file already open for reading: FileName becomes file's name, and a measuring
  // component reads the length from file instead of opening the path again (a playing component
  // opens the path as Open does). file is not kept.
  void Open(TFileStream& file);
  // Closes the open device; with none open it does nothing.
  void Close();

  // Non-zero while a device is open; each open gets a new identifier.
  unsigned DeviceID() const { return deviceId_; }
  TMPModes Mode() const;

  // The length of the open file in milliseconds; while a file plays it may grow, where GStreamer
  // learns more of the file or the position passes a length that was too short (PlaybinDevice.h).
  // Raises EMCIDeviceError "No MCI device open" when no device is open.
  int Length() const;
  // The position in milliseconds, 0 .. Length(); exactly Length() once playing has reached the end.
  // 0 when no device is open (no error).
  int Position();
  // Seeks to positionMs (held within 0 .. Length()); the device is stopped there.
  void SetPosition(int positionMs);

  // Plays from the current position; from the end it ends at once. A failure to play is reported
  // only by the notice.
  void Play();
  // Pauses a playing device and resumes a paused one; in any other mode it does nothing. A resume
  // asked to notify sends its notice when playing ends, as a play does.
  void Pause();
  // Stops at the current position.
  void Stop();
  // Seeks to the start; the position reads 0 when it returns.
  void Rewind();
  // Play, Pause, Stop, Rewind and SetPosition raise EMCIDeviceError "No MCI device open" when no
  // device is open, and EMCIDeviceError when the component only measures.

  // The notify flag as last set (false at first); see above.
  bool Notify() const { return notify_; }
  void SetNotify(bool notify);

  // Raised on the user-interface thread for every notice: a command that asked for one completed,
  // was superseded or aborted, or failed.
  std::function<void()> OnNotify;

 private:
  // Open's work; file, when given, is FileName open for reading.
  void openDevice(TFileStream* file);
  void checkOpen() const;
  PlaybinDevice& player();
  bool takeNoticeRequest(bool byDefault);
  void endPlayNotice();
  void postNotice();
  void closeDevice();

  std::string fileName_;
  bool measureOnly_ = false;
  unsigned deviceId_ = 0;
  std::unique_ptr<PlaybinDevice> player_;
  int measuredLengthMs_ = 0;

  bool notify_ = false;
  bool notifySet_ = false;
  bool playNoticePending_ = false;
};
