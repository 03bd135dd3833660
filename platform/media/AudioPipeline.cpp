#include "media/AudioPipeline.h"

#include <vector>

#include "base/Exceptions.h"
#include "base/Format.h"

namespace {

// playbin's "flags" bit for audio; with it alone, video and subtitles are never decoded or shown.
constexpr guint kPlayFlagAudio = 1u << 1;

// The chain for MPEG audio, from the file to the decoded samples.
constexpr const char* kMpegAudioChain[] = {"filesrc", "id3demux", "mpegaudioparse",
                                           "mpg123audiodec"};
// The sound server's sink takes every sample format, rate and channel layout the decoder gives;
// any other output may need them converted.
constexpr const char* kConverters[] = {"audioconvert", "audioresample"};

GstElement* makeElement(const char* factory) {
  GstElement* element = gst_element_factory_make(factory, nullptr);
  if (!element) throw EMCIDeviceError(Format("GStreamer has no %s element", factory));
  return element;
}

bool hasElement(const char* factory) {
  GstElementFactory* found = gst_element_factory_find(factory);
  if (!found) return false;
  gst_object_unref(found);
  return true;
}

struct AudioSink {
  GstElement* element;  // a floating reference
  bool soundServer;     // the sound server's own sink
};

// Where a PulseAudio-compatible sound server answers (PulseAudio, PipeWire's pulse service), its
// sink, already connected; otherwise the automatic sink, which tries every output GStreamer knows
// (and loads each one's plugin) to find one that works.
AudioSink makeAudioSink() {
  if (GstElement* pulse = gst_element_factory_make("pulsesink", nullptr)) {
    if (gst_element_set_state(pulse, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS)
      return {pulse, true};
    gst_element_set_state(pulse, GST_STATE_NULL);
    gst_object_unref(gst_object_ref_sink(pulse));
  }
  return {makeElement("autoaudiosink"), false};
}

GstElement* buildPlaybin(const AudioSource& source) {
  GstElement* playbin = GST_ELEMENT(gst_object_ref_sink(makeElement("playbin")));
  try {
    // playbin takes the floating reference of the sink.
    g_object_set(playbin, "uri", source.uri.c_str(), "flags", kPlayFlagAudio, "audio-sink",
                 makeAudioSink().element, nullptr);
  } catch (const EMCIDeviceError&) {
    gst_object_unref(playbin);
    throw;
  }
  return playbin;
}

// Playing one MPEG file needs none of playbin's type finding, decoder bin with its queues and
// playing bin: this chain costs about half the memory while it plays.
GstElement* buildMpegAudioChain(const AudioSource& source) {
  GstElement* pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
  std::vector<GstElement*> chain;
  const auto add = [&](GstElement* element) {
    gst_bin_add(GST_BIN(pipeline), element);
    chain.push_back(element);
  };
  try {
    for (const char* factory : kMpegAudioChain) add(makeElement(factory));
    const AudioSink sink = makeAudioSink();
    if (!sink.soundServer)
      for (const char* factory : kConverters) add(makeElement(factory));
    add(sink.element);
  } catch (const EMCIDeviceError&) {
    gst_object_unref(pipeline);
    throw;
  }
  g_object_set(chain.front(), "location", source.path.c_str(), nullptr);
  bool linked = true;
  for (size_t i = 0; linked && i + 1 < chain.size(); ++i)
    linked = gst_element_link(chain[i], chain[i + 1]);
  if (!linked) {
    gst_object_unref(pipeline);
    throw EMCIDeviceError("The MPEG audio elements of GStreamer do not link");
  }
  return pipeline;
}

}  // namespace

GstElement* BuildAudioPipeline(const AudioSource& source) {
  if (source.mpegAudio) {
    bool complete = true;
    for (const char* factory : kMpegAudioChain) complete = complete && hasElement(factory);
    for (const char* factory : kConverters) complete = complete && hasElement(factory);
    if (complete) return buildMpegAudioChain(source);
  }
  return buildPlaybin(source);
}
