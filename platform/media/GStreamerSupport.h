#pragma once

// Small helpers shared by the media devices. Internal to platform/: this header pulls in
// GStreamer, which the rest of the program never sees.

#include <gst/gst.h>

#include <memory>
#include <string>

// Initialises GStreamer once for the process, with every format's own audio decoder ranked above
// libav's (which stay for the formats only they decode). Raises EMCIDeviceError with GStreamer's
// text when it cannot start.
void EnsureGStreamer();

// The file: URI of a path; a relative path is taken from the working folder. Raises
// EMCIDeviceError with GLib's text when the path cannot be written as a URI.
std::string FileUri(const std::string& path);

// The message of error, which is freed here; "" for nullptr.
std::string TakeErrorMessage(GError* error);

// Owning pointers for reference-counted GLib and GStreamer objects.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GstMessageUnref {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
};
using GstMessagePtr = std::unique_ptr<GstMessage, GstMessageUnref>;
