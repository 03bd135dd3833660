// The mixer calls on sinks of the test's own in the run's sound server, and on control devices of
// the test's own: the system master volume is never touched here.
#include "winapi/Mixer.h"

#include <gtest/gtest.h>

#include <memory>

#include "AlsaConfig.h"
#include "PulseSinks.h"
#include "winapi/PlaybackVolume.h"

namespace {

constexpr HMIXEROBJ kMixer0 = 0;

MIXERLINE speakersLine() {
  MIXERLINE line{};
  line.cbStruct = sizeof(line);
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  return line;
}

MIXERLINECONTROLS volumeControlOf(DWORD lineId, MIXERCONTROL& control) {
  MIXERLINECONTROLS controls{};
  controls.cbStruct = sizeof(controls);
  controls.dwLineID = lineId;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof(MIXERCONTROL);
  controls.pamxctrl = &control;
  return controls;
}

MIXERCONTROLDETAILS valueOf(DWORD controlId, MIXERCONTROLDETAILS_UNSIGNED& value) {
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof(details);
  details.dwControlID = controlId;
  details.cChannels = 1;
  details.cbDetails = sizeof(value);
  details.paDetails = &value;
  return details;
}

// The control found through the speakers line, as the player finds it.
struct Found {
  MIXERLINE line = speakersLine();
  MIXERCONTROL control{};
  MMRESULT result = MMSYSERR_NOERROR;
};

Found findVolume() {
  Found found;
  found.result = mixerGetLineInfoA(kMixer0, &found.line, MIXER_GETLINEINFOF_COMPONENTTYPE);
  if (found.result != MMSYSERR_NOERROR) return found;
  MIXERLINECONTROLS controls = volumeControlOf(found.line.dwLineID, found.control);
  found.result = mixerGetLineControlsA(kMixer0, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
  return found;
}

MMRESULT readVolume(const MIXERCONTROL& control, DWORD& volume) {
  MIXERCONTROLDETAILS_UNSIGNED value{0xDEAD};
  MIXERCONTROLDETAILS details = valueOf(control.dwControlID, value);
  const MMRESULT result =
      mixerGetControlDetailsA(kMixer0, &details, MIXER_GETCONTROLDETAILSF_VALUE);
  volume = value.dwValue;
  return result;
}

MMRESULT writeVolume(const MIXERCONTROL& control, DWORD volume) {
  MIXERCONTROLDETAILS_UNSIGNED value{volume};
  const MIXERCONTROLDETAILS details = valueOf(control.dwControlID, value);
  return mixerSetControlDetails(kMixer0, &details, MIXER_SETCONTROLDETAILSF_VALUE);
}

// PulseAudio's raw value for a volume the mixer writes.
long sinkValue(DWORD volume) { return VolumeToElement(volume, 0, 65536); }

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SoundServerRunning()) GTEST_SKIP() << "no sound server";
  }

  // Mixer 0 as a sink of this test's own.
  void useOwnSink(const std::string& renamedMaster = "") {
    sink = std::make_unique<PrivateSink>();
    ASSERT_FALSE(sink->name().empty());
    config = std::make_unique<AlsaConfig>(SinkMixerConfig(sink->name(), renamedMaster));
  }

  std::unique_ptr<PrivateSink> sink;
  std::unique_ptr<AlsaConfig> config;
};

}  // namespace

// The speakers line is the sink's "Master" with its two channels and one volume control of
// 0..65535; a value written is the sink's volume on every channel and reads back unchanged.
TEST_F(MixerTest, MasterVolumeOfASink) {
  useOwnSink();
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
  EXPECT_STREQ(found.line.szName, "Master");
  EXPECT_EQ(found.line.cChannels, 2u);
  EXPECT_EQ(found.line.cControls, 1u);
  EXPECT_EQ(found.line.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
  EXPECT_EQ(found.control.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_EQ(found.control.Bounds.dwMinimum, 0u);
  EXPECT_EQ(found.control.Bounds.dwMaximum, 65535u);
  EXPECT_EQ(found.control.Metrics.cSteps, 65536u);

  for (const DWORD volume : {30000u, 65000u, 1u, 0u, 65535u}) {
    SCOPED_TRACE(volume);
    ASSERT_EQ(writeVolume(found.control, volume), MMSYSERR_NOERROR);
    EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, sinkValue(volume)));
    DWORD read = 0;
    ASSERT_EQ(readVolume(found.control, read), MMSYSERR_NOERROR);
    EXPECT_EQ(read, volume);
  }
  // Above the control's maximum the value is held at it.
  ASSERT_EQ(writeVolume(found.control, 70000), MMSYSERR_NOERROR);
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, 65536));
}

// Reading gives the highest channel when the channels differ; writing sets them all alike.
TEST_F(MixerTest, ChannelsReadAsTheHighestAndAreWrittenAlike) {
  useOwnSink();
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
  ASSERT_TRUE(SetSinkVolumes(sink->name(), {20000, 40000}));
  DWORD read = 0;
  ASSERT_EQ(readVolume(found.control, read), MMSYSERR_NOERROR);
  EXPECT_EQ(read, VolumeFromElement(40000, 0, 65536));
  ASSERT_EQ(writeVolume(found.control, 10000), MMSYSERR_NOERROR);
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, sinkValue(10000)));
}

// A device without "Master" gives its first element with a playback volume instead.
TEST_F(MixerTest, FirstPlaybackVolumeWithoutMaster) {
  useOwnSink("PCM");
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
  EXPECT_STREQ(found.line.szName, "PCM");
  ASSERT_EQ(writeVolume(found.control, 12345), MMSYSERR_NOERROR);
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, sinkValue(12345)));
}

// A control device that cannot be opened gives MMSYSERR_BADDEVICEID, one without a playback volume
// MIXERR_INVALLINE, from every call; a failed call fills nothing.
TEST_F(MixerTest, MissingDeviceOrPlaybackVolume) {
  const struct {
    const char* config;
    MMRESULT expected;
  } cases[] = {{"ctl.!default { type hw card 31 }\n", MMSYSERR_BADDEVICEID},
               {kNoPlaybackVolumeConfig, MIXERR_INVALLINE}};
  useOwnSink();
  const Found working = findVolume();
  ASSERT_EQ(working.result, MMSYSERR_NOERROR);
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.config);
    config.reset();
    config = std::make_unique<AlsaConfig>(entry.config);
    MIXERLINE line = speakersLine();
    line.dwLineID = 77;
    EXPECT_EQ(mixerGetLineInfoA(kMixer0, &line, MIXER_GETLINEINFOF_COMPONENTTYPE), entry.expected);
    EXPECT_EQ(line.dwLineID, 77u);
    MIXERCONTROL control{};
    MIXERLINECONTROLS controls = volumeControlOf(working.line.dwLineID, control);
    EXPECT_EQ(mixerGetLineControlsA(kMixer0, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE),
              entry.expected);
    EXPECT_EQ(control.cbStruct, 0u);
    DWORD read = 0;
    EXPECT_EQ(readVolume(working.control, read), entry.expected);
    EXPECT_EQ(read, 0xDEADu);
    EXPECT_EQ(writeVolume(working.control, 1000), entry.expected);
  }
}

// Another mixer, flags, lines, controls and records these calls do not take are refused with the
// system's codes before the device is touched.
TEST_F(MixerTest, RefusedArguments) {
  useOwnSink();
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);

  MIXERLINE line = speakersLine();
  EXPECT_EQ(mixerGetLineInfoA(1, &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(mixerGetLineInfoA(kMixer0, &line, 0), MMSYSERR_INVALFLAG);
  line.dwComponentType = 5;  // another destination
  EXPECT_EQ(mixerGetLineInfoA(kMixer0, &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MIXERR_INVALLINE);
  line = speakersLine();
  line.cbStruct = 4;
  EXPECT_EQ(mixerGetLineInfoA(kMixer0, &line, MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_INVALPARAM);

  MIXERCONTROL control{};
  MIXERLINECONTROLS controls = volumeControlOf(found.line.dwLineID + 1, control);
  EXPECT_EQ(mixerGetLineControlsA(kMixer0, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MIXERR_INVALLINE);
  controls = volumeControlOf(found.line.dwLineID, control);
  controls.dwControlType = 0x20010002;  // a mute control
  EXPECT_EQ(mixerGetLineControlsA(kMixer0, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MIXERR_INVALCONTROL);
  controls = volumeControlOf(found.line.dwLineID, control);
  controls.cControls = 2;
  EXPECT_EQ(mixerGetLineControlsA(kMixer0, &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MMSYSERR_INVALPARAM);

  MIXERCONTROLDETAILS_UNSIGNED value{};
  MIXERCONTROLDETAILS details = valueOf(found.control.dwControlID + 1, value);
  EXPECT_EQ(mixerGetControlDetailsA(kMixer0, &details, MIXER_GETCONTROLDETAILSF_VALUE),
            MIXERR_INVALCONTROL);
  EXPECT_EQ(mixerSetControlDetails(kMixer0, &details, MIXER_SETCONTROLDETAILSF_VALUE),
            MIXERR_INVALCONTROL);
  details = valueOf(found.control.dwControlID, value);
  details.cChannels = 2;
  EXPECT_EQ(mixerSetControlDetails(kMixer0, &details, MIXER_SETCONTROLDETAILSF_VALUE),
            MMSYSERR_INVALPARAM);
  details = valueOf(found.control.dwControlID, value);
  EXPECT_EQ(mixerGetControlDetailsA(kMixer0, &details, 1), MMSYSERR_INVALFLAG);
  EXPECT_EQ(mixerSetControlDetails(kMixer0, nullptr, MIXER_SETCONTROLDETAILSF_VALUE),
            MMSYSERR_INVALPARAM);
}
