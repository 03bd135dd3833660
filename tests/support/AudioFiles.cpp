#include "AudioFiles.h"

#include <cmath>
#include <cstdio>

#include "media/GStreamerSupport.h"

namespace {

void appendLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<int16_t> ToneSamples(int milliseconds, int rate) {
  std::vector<int16_t> samples(size_t(int64_t(rate) * milliseconds / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(3000 * std::sin(2 * M_PI * 440 * double(i) / rate));
  return samples;
}

std::string Id3v1Trailer(const std::string& title, const std::string& artist,
                         const std::string& album, const std::string& year,
                         const std::string& comment, std::uint8_t genre,
                         const std::string& marker) {
  const auto field = [](const std::string& text, size_t width) {
    std::string bytes = text.substr(0, width);
    bytes.resize(width, '\0');
    return bytes;
  };
  return marker + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
         field(comment, 30) + std::string(1, char(genre));
}

std::string WriteWavFile(const std::string& path, int milliseconds, int rate) {
  const std::vector<int16_t> samples = ToneSamples(milliseconds, rate);
  const uint32_t dataSize = uint32_t(samples.size() * 2);
  std::string bytes = "RIFF";
  appendLittleEndian(bytes, 36 + dataSize, 4);
  bytes += "WAVEfmt ";
  appendLittleEndian(bytes, 16, 4);        // fmt chunk size
  appendLittleEndian(bytes, 1, 2);         // PCM
  appendLittleEndian(bytes, 1, 2);         // mono
  appendLittleEndian(bytes, rate, 4);      // sample rate
  appendLittleEndian(bytes, rate * 2, 4);  // bytes per second
  appendLittleEndian(bytes, 2, 2);         // block align
  appendLittleEndian(bytes, 16, 2);        // bits per sample
  bytes += "data";
  appendLittleEndian(bytes, dataSize, 4);
  for (int16_t sample : samples) appendLittleEndian(bytes, uint16_t(sample), 2);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

bool RunGstPipeline(const std::string& description) {
  EnsureGStreamer();
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  const std::string message = TakeErrorMessage(error);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessagePtr end(gst_bus_timed_pop_filtered(
      bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
  const bool done = end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS;
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return done && message.empty();
}

bool HasGstElement(const char* factory) {
  EnsureGStreamer();
  GstElementFactory* found = gst_element_factory_find(factory);
  if (found) gst_object_unref(found);
  return found != nullptr;
}

std::string EncodeMp3File(const std::string& path, int buffers) {
  if (!HasGstElement("lamemp3enc")) return {};
  const bool made =
      RunGstPipeline("audiotestsrc num-buffers=" + std::to_string(buffers) +
                     " samplesperbuffer=1024 volume=0.1 ! audioconvert ! "
                     "lamemp3enc target=bitrate bitrate=128 cbr=true ! filesink location=\"" +
                     path + "\"");
  return made ? path : std::string();
}
