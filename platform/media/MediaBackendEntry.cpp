// The media library's entry point (MediaBackend.h): the one symbol the library gives.

#include "media/AudioPipeline.h"
#include "media/MediaBackend.h"
#include "media/OtherAudioLength.h"
#include "media/PipelineThread.h"

namespace {

std::shared_ptr<TPipeline> startPipeline(const std::string& path, bool mpegAudio, QObject* context,
                                         TPipeline::Handler handler) {
  // FileUri runs before Start is entered, so a path that cannot be written as a URI raises here
  // and no pipeline is started.
  return PipelineThread::Start(AudioSource{path, FileUri(path), mpegAudio}, context,
                               std::move(handler));
}

// Filled by position, in the order of TMediaBackend's fields; static storage keeps the returned
// pointer valid while the library stays loaded.
constexpr TMediaBackend kBackend{startPipeline, OtherAudioLengthMs};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TMediaBackend* BrindleMediaBackend() {
  return &kBackend;
}
