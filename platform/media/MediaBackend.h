#pragma once

// The part of the media component that needs GStreamer or TagLib: the pipeline that plays a file
// (PipelineThread.h) and the lengths the MPEG frame reader cannot give (OtherAudioLength.h). It
// is a library of its own beside the program, loaded the first time a file is played or such a
// length is read, so that a program that only shows its window and playlist maps neither.
//
// Threads: MediaBackend may be called from any thread; what it gives is used as its parts say.

#include <QObject>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TFileStream;

// A time in whole milliseconds, rounded down and held within 0 .. INT_MAX; an unknown (negative)
// time gives 0.
inline int ToMilliseconds(std::int64_t nanoseconds) {
  if (nanoseconds <= 0) return 0;
  const std::int64_t milliseconds = nanoseconds / 1000000;
  return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

// The states a playing device asks its pipeline for.
enum class TPipelineState { Ready, Paused, Playing };

// What a pipeline reports to its device, on the context's thread.
struct TPipelineReport {
  enum class Kind { EndOfStream, Error, DurationChanged, SeekDone };
  Kind kind;
  std::string errorText;  // Error only
  unsigned seek = 0;      // SeekDone only: the identifier given to requestSeek
};

// The pipeline of one audio file, driven on a thread of its own (PipelineThread.h). Times are
// nanoseconds.
class TPipeline {
 public:
  using Handler = std::function<void(const TPipelineReport&)>;

  virtual ~TPipeline() = default;
  virtual void requestState(TPipelineState state) = 0;
  virtual void requestSeek(unsigned id, std::int64_t positionNs) = 0;
  virtual std::optional<std::int64_t> position() const = 0;
  virtual std::optional<std::int64_t> duration() const = 0;
  virtual void abandon() = 0;
};

struct TMediaBackend {
  // Starts the pipeline of the regular file at path (MPEG audio whose frames were found when
  // mpegAudio); handler runs on context's thread. Raises EMCIDeviceError.
  std::shared_ptr<TPipeline> (*startPipeline)(const std::string& path, bool mpegAudio,
                                              QObject* context, TPipeline::Handler handler);
  // The length of a file that is not MPEG audio, or whose frames were not found (mpegAudio):
  // OtherAudioLength.h. Raises EMCIDeviceError.
  int (*otherAudioLengthMs)(TFileStream& file, bool mpegAudio);
};

// The library, loaded at the first call. Raises EMCIDeviceError naming the library and the reason
// when it cannot be loaded (then at every call).
const TMediaBackend& MediaBackend();

// The library's file name, beside the program file.
constexpr char kMediaBackendFileName[] = "libqm-brindle-media.so";

// The library's entry point, the one symbol it gives.
extern "C" const TMediaBackend* BrindleMediaBackend();
