#pragma once

#include <string>

// A count of milliseconds as the player shows it: minutes ":" seconds of the whole seconds, each
// padded with a leading "0" below 10 ("01:05"; 100 minutes and more give three digits, "100:00").
// A negative count shows as "00:00".
std::string FormatTrackTime(long long milliseconds);
