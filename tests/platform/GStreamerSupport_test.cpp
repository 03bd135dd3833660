#include "media/GStreamerSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The decoder that autoplugging tries first for caps: the highest-ranked audio decoder of rank
// marginal or more that accepts them; "" when there is none.
std::string firstDecoderFor(const char* caps) {
  GstCaps* wanted = gst_caps_from_string(caps);
  GList* decoders = gst_element_factory_list_get_elements(
      GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
  GList* fitting = gst_element_factory_list_filter(decoders, wanted, GST_PAD_SINK, FALSE);
  fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
  const std::string name = fitting ? GST_OBJECT_NAME(fitting->data) : "";
  gst_plugin_feature_list_free(fitting);
  gst_plugin_feature_list_free(decoders);
  gst_caps_unref(wanted);
  return name;
}

bool hasFactory(const char* name) {
  GstElementFactory* factory = gst_element_factory_find(name);
  if (factory) gst_object_unref(factory);
  return factory != nullptr;
}

}  // namespace

// Formats with a lean decoder of their own are decoded by it, never by libav, and libav's audio
// decoders stay usable for what only they decode.
TEST(GStreamerSupport, FormatsPreferTheirOwnDecoders) {
  EnsureGStreamer();
  struct Case {
    const char* caps;
    const char* decoder;
  };
  const Case cases[] = {
      {"audio/mpeg, mpegversion=(int)1, layer=(int)3, rate=(int)44100, channels=(int)2, "
       "parsed=(boolean)true",
       "mpg123audiodec"},
      {"audio/x-flac, framed=(boolean)true, rate=(int)44100, channels=(int)2", "flacdec"},
      {"audio/x-vorbis, rate=(int)44100, channels=(int)2", "vorbisdec"},
      {"audio/x-opus, channel-mapping-family=(int)0", "opusdec"},
  };
  for (const Case& c : cases) {
    if (!hasFactory(c.decoder)) continue;
    EXPECT_EQ(firstDecoderFor(c.caps), c.decoder) << c.caps;
  }
  // Windows Media Audio has no decoder but libav's.
  if (hasFactory("avdec_wmav2")) {
    EXPECT_EQ(firstDecoderFor("audio/x-wma, wmaversion=(int)2"), "avdec_wmav2");
  }
}
