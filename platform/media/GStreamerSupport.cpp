#include "media/GStreamerSupport.h"

#include <mutex>

#include "base/Exceptions.h"

namespace {

// libav's audio decoders bring libavcodec, libavfilter and all their codecs into the process (tens
// of megabytes), and some share their rank with a format's own lean decoder (on Debian 12 the
// mpg123 decoder and libav's MP3 decoders are all marginal). The lean ones rise above every libav
// decoder, which stay usable for the formats nothing else decodes. Only the registry's entries
// change: no plugin is loaded for this.
void preferNativeAudioDecoders() {
  GstRegistry* registry = gst_registry_get();
  GList* features = gst_registry_get_feature_list_by_plugin(registry, "libav");
  for (GList* item = features; item != nullptr; item = item->next) {
    if (!GST_IS_ELEMENT_FACTORY(item->data)) continue;
    GstElementFactory* factory = GST_ELEMENT_FACTORY(item->data);
    if (!gst_element_factory_list_is_type(
            factory, GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO))
      continue;
    GstPluginFeature* feature = GST_PLUGIN_FEATURE(factory);
    if (gst_plugin_feature_get_rank(feature) > GST_RANK_MARGINAL)
      gst_plugin_feature_set_rank(feature, GST_RANK_MARGINAL);
  }
  gst_plugin_feature_list_free(features);

  for (const char* name : {"mpg123audiodec", "flacdec", "vorbisdec", "opusdec"}) {
    GstPluginFeature* feature = gst_registry_lookup_feature(registry, name);
    if (!feature) continue;
    if (gst_plugin_feature_get_rank(feature) < GST_RANK_SECONDARY)
      gst_plugin_feature_set_rank(feature, GST_RANK_SECONDARY);
    gst_object_unref(feature);
  }
}

}  // namespace

void EnsureGStreamer() {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      failure = TakeErrorMessage(error);
      if (failure.empty()) failure = "GStreamer could not be initialised";
      return;
    }
    preferNativeAudioDecoders();
  });
  if (!failure.empty()) throw EMCIDeviceError(failure);
}

std::string FileUri(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &error);
  if (!uri) throw EMCIDeviceError(TakeErrorMessage(error));
  std::string result(uri);
  g_free(uri);
  return result;
}

std::string TakeErrorMessage(GError* error) {
  if (!error) return {};
  std::string message = error->message ? error->message : "";
  g_error_free(error);
  return message;
}
