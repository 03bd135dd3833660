#include "graphics/JpegImage.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <csetjmp>
#include <cstring>
#include <jpeglib.h>
// clang-format on

#include "base/Streams.h"

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// reader, which then raises the error outside libjpeg's C frames.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onFatalError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (corrupt data, a premature end) are no concern of a header read.
void ignoreMessage(j_common_ptr, int) {}

// The header is pulled from the stream in small chunks.
struct StreamSource {
  jpeg_source_mgr base;
  TStream* stream;
  JOCTET buffer[4096];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info) {
  auto* source = reinterpret_cast<StreamSource*>(info->src);
  std::int64_t got = source->stream->Read(source->buffer, sizeof source->buffer);
  if (got <= 0) {
    // libjpeg's own convention at the end of the data: a fake end-of-image marker.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->base.next_input_byte = source->buffer;
  source->base.bytes_in_buffer = static_cast<size_t>(got);
  return TRUE;
}

// Markers the header read does not need (EXIF blocks with their thumbnails, colour profiles) are
// passed over by seeking, not by reading them through the buffer.
void skipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  auto* source = reinterpret_cast<StreamSource*>(info->src);
  const auto buffered = static_cast<long>(source->base.bytes_in_buffer);
  if (count <= buffered) {
    source->base.next_input_byte += count;
    source->base.bytes_in_buffer -= static_cast<size_t>(count);
    return;
  }
  source->stream->Seek(count - buffered, soCurrent);
  source->base.bytes_in_buffer = 0;
}

void termSource(j_decompress_ptr) {}

struct Header {
  int width;
  int height;
  bool grayscale;
};

// Only C objects live in this frame, so the jump of onFatalError skips no destructor.
bool readHeader(TStream& stream, Header& header, char* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  StreamSource source;
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onFatalError;
  errors.base.emit_message = ignoreMessage;
  if (setjmp(errors.jump)) {
    std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  source.stream = &stream;
  source.base.init_source = initSource;
  source.base.fill_input_buffer = fillInputBuffer;
  source.base.skip_input_data = skipInputData;
  source.base.resync_to_restart = jpeg_resync_to_restart;
  source.base.term_source = termSource;
  source.base.next_input_byte = nullptr;
  source.base.bytes_in_buffer = 0;
  info.src = &source.base;
  jpeg_read_header(&info, TRUE);
  header.width = static_cast<int>(info.image_width);
  header.height = static_cast<int>(info.image_height);
  header.grayscale = info.jpeg_color_space == JCS_GRAYSCALE;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

void TJPEGImage::LoadFromStream(TStream& stream) {
  Header header;
  char message[JMSG_LENGTH_MAX] = {};
  if (!readHeader(stream, header, message)) throw EJPEG(message);
  width_ = header.width;
  height_ = header.height;
  grayscale_ = header.grayscale;
}
