// Threads: the discoverer reads the file on GStreamer's threads while the calling thread waits for
// its answer; nothing is shared with them after the call returns.

#include "media/OtherAudioLength.h"

#include <gst/pbutils/pbutils.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "media/GStreamerSupport.h"
#include "media/MediaBackend.h"
#include "media/TagLibStream.h"

namespace {

// Long enough for a slow disk, short enough that a broken file does not hold up an add.
constexpr GstClockTime kDiscoverTimeout = 5 * GST_SECOND;
// What TagLib may read of one file: far more than any format's headers and tags need.
constexpr std::int64_t kTagLibReadBudget = 16 << 20;

// TagLib's length, or -1 when TagLib does not know the format or found no audio in the file.
int tagLibLengthMs(TStream& file, const std::string& path) {
  TTagLibStream stream(file, path, kTagLibReadBudget);
  const TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Average);
  const TagLib::AudioProperties* properties = ref.isNull() ? nullptr : ref.audioProperties();
  if (!properties || properties->sampleRate() <= 0) return -1;
  return properties->lengthInMilliseconds();
}

int discoveredLengthMs(const std::string& path) {
  EnsureGStreamer();
  GError* error = nullptr;
  GObjectPtr<GstDiscoverer> discoverer(gst_discoverer_new(kDiscoverTimeout, &error));
  if (!discoverer) throw EMCIDeviceError(TakeErrorMessage(error));

  GObjectPtr<GstDiscovererInfo> info(
      gst_discoverer_discover_uri(discoverer.get(), FileUri(path).c_str(), &error));
  const std::string message = TakeErrorMessage(error);
  if (!info || gst_discoverer_info_get_result(info.get()) != GST_DISCOVERER_OK)
    throw EMCIDeviceError(message.empty() ? "The length of the file could not be read" : message);

  GList* audioStreams = gst_discoverer_info_get_audio_streams(info.get());
  const bool hasAudio = audioStreams != nullptr;
  gst_discoverer_stream_info_list_free(audioStreams);
  if (!hasAudio) throw EMCIDeviceError("The file holds no audio");
  return ToMilliseconds(static_cast<gint64>(gst_discoverer_info_get_duration(info.get())));
}

}  // namespace

int OtherAudioLengthMs(TFileStream& file, bool mpegAudio) {
  const std::string path = file.FileName();
  if (!mpegAudio)
    if (const int length = tagLibLengthMs(file, path); length >= 0) return length;
  return discoveredLengthMs(path);
}
