// Threads: the discoverer reads the file on GStreamer's threads while the calling thread waits for
// its answer; nothing is shared with them after the call returns.

#include "media/AudioLength.h"

#include <gst/pbutils/pbutils.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include "base/Exceptions.h"
#include "media/GStreamerSupport.h"

namespace {

// Long enough for a slow disk, short enough that a broken file does not hold up an add.
constexpr GstClockTime kDiscoverTimeout = 5 * GST_SECOND;

// TagLib's length, or -1 when TagLib does not know the format or found no audio in the file.
int tagLibLengthMs(const std::string& path) {
  const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  const TagLib::AudioProperties* properties = file.isNull() ? nullptr : file.audioProperties();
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

int ReadAudioLengthMs(const std::string& path) {
  const int length = tagLibLengthMs(path);
  return length >= 0 ? length : discoveredLengthMs(path);
}
