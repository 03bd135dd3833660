#pragma once

// The length of MPEG audio (MPEG-1, 2 and 2.5, layers I to III: MP3 and MP2 files) read from the
// frame headers in the file's bytes. Internal to platform/media.
//
// Bad bytes: any bytes are read without an error; what is not MPEG audio gives no length. The
// reading is bounded whatever the stream holds: at most 67 MiB are read from it (far less for
// files of constant bit rate or with a Xing or VBRI header), and the stream is only ever positioned
// and read, never held beyond the call.

#include <optional>

#include "base/Streams.h"

// The length in milliseconds of the MPEG audio in stream, read from its start: ID3v2 tags are
// skipped, and the first frame must begin within the megabyte after them, followed by a frame of
// the same kind (or by the end of the audio). A Xing or VBRI header of the first frame gives the
// frame count. Without one, a stream whose frame headers all give one bit rate (the first frames,
// those found at three places spread over it, and the last ones) is measured from the bytes of its
// frames, and any other by counting its frames, at most 64 MB of them (the bytes beyond are taken
// at the rate counted). nullopt when no frame is found, for frames of the free format, and when
// the stream cannot be read.
std::optional<int> MpegAudioLengthMs(TStream& stream);
