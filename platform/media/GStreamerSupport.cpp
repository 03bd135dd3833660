#include "media/GStreamerSupport.h"

#include <climits>
#include <mutex>

#include "base/Exceptions.h"

void EnsureGStreamer() {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      failure = TakeErrorMessage(error);
      if (failure.empty()) failure = "GStreamer could not be initialised";
    }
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

int ToMilliseconds(gint64 nanoseconds) {
  if (nanoseconds <= 0 || !GST_CLOCK_TIME_IS_VALID(static_cast<GstClockTime>(nanoseconds)))
    return 0;
  const gint64 milliseconds = nanoseconds / GST_MSECOND;
  return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}
