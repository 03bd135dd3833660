/*
 * Makes test audio on the spot: WAV files and ID3v1 trailers are assembled byte by byte, while MP3
 * comes from a GStreamer pipeline run to its end. The variable-rate file is two constant-rate
 * encodings joined, and the Xing variant puts a hand-built frame before an existing file's bytes.
 * The MP3 functions report failure as an empty path.
 */
#include "AudioFiles.h"

#include <cmath>

#include "TempDir.h"
#include "base/ByteOrder.h"
#include "media/GStreamerSupport.h"

std::vector<int16_t> ToneSamples(int milliseconds, int rate) {
  // The product is taken in 64 bits so that long tones do not overflow, and the division rounds
  // down: 1 ms at 22050 gives 22 samples.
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
    // Cutting comes first, then padding, so a field has exactly width bytes; a text that fills it
    // has no terminating zero.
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
  // The RIFF size leaves out its own 8 bytes of ID and size, hence 36 of the 44 header bytes: 2000
  // ms at 8000 gives 32000 data bytes and 32036 here.
  AppendLittleEndian(bytes, 36 + dataSize, 4);
  bytes += "WAVEfmt ";
  AppendLittleEndian(bytes, 16, 4);        // fmt chunk size
  AppendLittleEndian(bytes, 1, 2);         // PCM
  AppendLittleEndian(bytes, 1, 2);         // mono
  AppendLittleEndian(bytes, rate, 4);      // sample rate
  AppendLittleEndian(bytes, rate * 2, 4);  // bytes per second
  AppendLittleEndian(bytes, 2, 2);         // block align
  AppendLittleEndian(bytes, 16, 2);        // bits per sample
  bytes += "data";
  AppendLittleEndian(bytes, dataSize, 4);
  for (int16_t sample : samples) AppendLittleEndian(bytes, uint16_t(sample), 2);
  writeFileBytes(path, bytes);
  return path;
}

bool RunGstPipeline(const std::string& description) {
  EnsureGStreamer();
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  // gst_parse_launch can return a pipeline and still set an error; the text is kept so that such a
  // run counts as failed even if it reaches its end.
  const std::string message = TakeErrorMessage(error);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // Waits at most 20 seconds; on a timeout end is null, which also counts as failure.
  GstMessagePtr end(gst_bus_timed_pop_filtered(
      bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
  const bool done = end && GST_MESSAGE_TYPE(end.get()) == GST_MESSAGE_EOS;
  gst_object_unref(bus);
  // GStreamer wants an element back in the NULL state before its last reference is dropped.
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

std::string EncodeMp3File(const std::string& path, int buffers, int bitrateKbps) {
  if (!HasGstElement("lamemp3enc")) return {};
  // The caps after the encoder keep low bit rates from being resampled to MPEG-2 rates.
  const bool made = RunGstPipeline(
      "audiotestsrc num-buffers=" + std::to_string(buffers) +
      " samplesperbuffer=1024 volume=0.1 ! audioconvert ! lamemp3enc target=bitrate bitrate=" +
      std::to_string(bitrateKbps) + " cbr=true ! audio/mpeg,rate=44100 ! filesink location=\"" +
      path + "\"");
  return made ? path : std::string();
}

std::string EncodeHeaderlessVbrMp3File(const std::string& path, int highSeconds, int lowSeconds) {
  // Whole buffers, rounded down: 10 seconds are 441000 / 1024 = 430 buffers.
  const auto buffersOf = [](int seconds) { return seconds * 44100 / 1024; };
  const std::string high = EncodeMp3File(path + ".high", buffersOf(highSeconds), 320);
  const std::string low = EncodeMp3File(path + ".low", buffersOf(lowSeconds), 32);
  if (high.empty() || low.empty()) return {};
  const std::string bytes = readFileBytes(high) + readFileBytes(low);
  std::remove(high.c_str());
  std::remove(low.c_str());
  return writeFileBytes(path, bytes) ? path : std::string();
}

std::string WriteMp3WithXingFrames(const std::string& mp3, const std::string& path, int frames) {
  const std::string audio = readFileBytes(mp3);
  if (audio.size() < 4) return {};
  const auto byte = [&](size_t i) { return uint8_t(audio[i]); };
  // MPEG-1 layer III: 144 x bit rate / sample rate bytes; side information of 17 bytes for mono,
  // 32 otherwise.
  static const int kBitratesKbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                      112, 128, 160, 192, 224, 256, 320};
  static const int kRates[] = {44100, 48000, 32000};
  // The file must start with an MPEG-1 layer III frame header, since no search is made for one.
  // Bit rate index 9 (128 kbit/s) at 44100 Hz gives 144000 * 128 / 44100 = 417 bytes.
  const int length = 144000 * kBitratesKbps[byte(2) >> 4] / kRates[(byte(2) >> 2) & 3];
  const size_t xing = 4 + ((byte(3) >> 6) == 3 ? 17 : 32);
  std::string frame(size_t(length), '\0');
  frame[0] = audio[0];
  frame[1] = audio[1];
  // The length above counts no padding byte, so a padding bit left set would make a decoder look
  // for the next frame one byte late.
  frame[2] = char(byte(2) & ~0x02);  // no padding byte
  frame[3] = audio[3];
  frame.replace(xing, 4, "Xing");
  frame[xing + 7] = 1;  // flags: the frame count follows
  // The count is stored most significant byte first: 300 becomes 00 00 01 2C.
  for (int i = 0; i < 4; ++i) frame[xing + 8 + i] = char((uint32_t(frames) >> (24 - 8 * i)) & 0xFF);
  return writeFileBytes(path, frame + audio) ? path : std::string();
}
