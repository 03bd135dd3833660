#pragma once

// The GStreamer pipeline that plays one audio file into the sound server. Internal to
// platform/media.

#include <string>

#include "media/GStreamerSupport.h"

struct AudioSource {
  std::string path;
  std::string uri;  // FileUri(path)
  // MPEG audio whose frames were found: it plays through its own parser and decoder.
  bool mpegAudio = false;
};

// A new pipeline for source, in state NULL, playing into the sink of a PulseAudio-compatible
// sound server where one answers (already connected: this may wait on the server, so it never
// runs on the user-interface thread), else into GStreamer's automatic audio sink. MPEG audio goes
// through a chain of its own (tags, parser, decoder, converters) where GStreamer has those
// elements; anything else through an audio-only playbin, which finds the file's type and decoder.
// Raises EMCIDeviceError when GStreamer lacks an element needed.
GstElement* BuildAudioPipeline(const AudioSource& source);
