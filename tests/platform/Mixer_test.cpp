// The mixer calls on sinks of the test's own in the run's sound server, and on control devices of
// the test's own: the system master volume is never touched here.
#include "winapi/Mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <chrono>
#include <memory>

#include "AlsaConfig.h"
#include "PulseSinks.h"
#include "StalledSoundServer.h"
#include "winapi/MixerThread.h"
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

// The output of a sound-server tool; empty when it fails.
QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(20000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The indexes of this process's connections to the sound server.
QStringList ownConnections() {
  const QString listing = runTool("pactl", {"list", "clients"});
  const QString ownId = QString("application.process.id = \"%1\"").arg(getpid());
  QStringList indexes;
  for (const QString& client : listing.split("Client #", Qt::SkipEmptyParts))
    if (client.contains(ownId)) indexes << client.section('\n', 0, 0).trimmed();
  return indexes;
}

// The sound server drops this process's connections, as when it restarts.
void cutOwnConnections() {
  for (const QString& index : ownConnections()) runTool("pacmd", {"kill-client", index});
}

// Mixer 0 on a sound server that takes connections and never answers.
std::string stalledMixerConfig(const StalledSoundServer& server) {
  return "ctl.!default { type pulse server \"" + server.Address() + "\" }\n";
}

using Clock = std::chrono::steady_clock;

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
  ASSERT_TRUE(SetSinkVolumes(sink->name(), {20000, 40000}));
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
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
    ReopenPlaybackVolumeForTesting();  // the handle kept would still reach the working sink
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

// One connection to the sound server serves every call, a slider drag included; when the server
// drops it, that call fails and the next one opens the device again, now the one configured.
TEST_F(MixerTest, HandleIsKeptAndOpenedAgainAfterAFailure) {
  useOwnSink();
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
  for (DWORD volume = 1000; volume <= 20000; volume += 1000) {
    ASSERT_EQ(findVolume().result, MMSYSERR_NOERROR);
    ASSERT_EQ(writeVolume(found.control, volume), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, sinkValue(20000)));
  const QStringList connections = ownConnections();
  EXPECT_EQ(connections.size(), 1);

  // Another program's change reaches the kept handle once the server has told it.
  ASSERT_TRUE(SetSinkVolumes(sink->name(), {30000}));
  DWORD read = 0;
  const Clock::time_point changed = Clock::now();
  while (readVolume(found.control, read) == MMSYSERR_NOERROR &&
         read != VolumeFromElement(30000, 0, 65536) &&
         Clock::now() - changed < std::chrono::seconds(20))
    QThread::msleep(5);
  EXPECT_EQ(read, VolumeFromElement(30000, 0, 65536));

  const PrivateSink other;
  ASSERT_FALSE(other.name().empty());
  const AlsaConfig otherConfig(SinkMixerConfig(other.name()));
  cutOwnConnections();
  // As a lost device or a refused write, depending on when the client library notices the drop.
  EXPECT_NE(writeVolume(found.control, 5000), MMSYSERR_NOERROR);
  EXPECT_EQ(writeVolume(found.control, 6000), MMSYSERR_NOERROR);
  EXPECT_EQ(SinkVolumes(other.name()), std::vector<long>(2, sinkValue(6000)));
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, 30000));
  EXPECT_EQ(ownConnections().size(), 1);
  EXPECT_NE(ownConnections(), connections);
}

// A sound server that never answers costs a call about a second, and the calls after it nothing,
// while the unanswered one is out; once that server is gone, the next calls reach the working one.
TEST_F(MixerTest, StalledServerAnswersWithinASecond) {
  useOwnSink();
  const Found found = findVolume();
  ASSERT_EQ(found.result, MMSYSERR_NOERROR);
  auto stalled = std::make_unique<StalledSoundServer>();
  config.reset();
  config = std::make_unique<AlsaConfig>(stalledMixerConfig(*stalled));
  ReopenPlaybackVolumeForTesting();

  const Clock::time_point start = Clock::now();
  MIXERLINE line = speakersLine();
  EXPECT_EQ(mixerGetLineInfoA(kMixer0, &line, MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_BADDEVICEID);
  // About a second; generous for a loaded machine.
  EXPECT_LT(Clock::now() - start, 3 * kMixerAnswerTime);
  EXPECT_GE(Clock::now() - start, kMixerAnswerTime);

  config.reset();
  config = std::make_unique<AlsaConfig>(SinkMixerConfig(sink->name()));
  const Clock::time_point again = Clock::now();
  DWORD read = 0;
  EXPECT_EQ(readVolume(found.control, read), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(writeVolume(found.control, 1000), MMSYSERR_BADDEVICEID);
  EXPECT_LT(Clock::now() - again, kMixerAnswerTime / 2);

  stalled.reset();
  const Clock::time_point back = Clock::now();
  MMRESULT result = MMSYSERR_BADDEVICEID;
  while (result != MMSYSERR_NOERROR && Clock::now() - back < std::chrono::seconds(20)) {
    result = writeVolume(found.control, 12000);
    if (result != MMSYSERR_NOERROR) QThread::msleep(10);
  }
  ASSERT_EQ(result, MMSYSERR_NOERROR);
  EXPECT_EQ(SinkVolumes(sink->name()), std::vector<long>(2, sinkValue(12000)));
  EXPECT_EQ(findVolume().result, MMSYSERR_NOERROR);
}

// A device opened ahead serves the first call on the same connection; on a server that never
// answers, the open ahead returns at once and the calls after it cost about a second in all.
TEST_F(MixerTest, DeviceOpenedAhead) {
  useOwnSink();
  ReopenPlaybackVolumeForTesting();
  OpenPlaybackVolumeAhead();
  ASSERT_EQ(findVolume().result, MMSYSERR_NOERROR);
  EXPECT_EQ(ownConnections().size(), 1);

  auto stalled = std::make_unique<StalledSoundServer>();
  config.reset();
  config = std::make_unique<AlsaConfig>(stalledMixerConfig(*stalled));
  ReopenPlaybackVolumeForTesting();
  const Clock::time_point start = Clock::now();
  OpenPlaybackVolumeAhead();
  EXPECT_LT(Clock::now() - start, kMixerAnswerTime / 10);
  EXPECT_EQ(findVolume().result, MMSYSERR_BADDEVICEID);
  // About a second; generous for a loaded machine.
  EXPECT_LT(Clock::now() - start, 3 * kMixerAnswerTime);
  const Clock::time_point again = Clock::now();
  EXPECT_EQ(findVolume().result, MMSYSERR_BADDEVICEID);
  EXPECT_LT(Clock::now() - again, kMixerAnswerTime / 2);

  config.reset();
  config = std::make_unique<AlsaConfig>(SinkMixerConfig(sink->name()));
  stalled.reset();
  const Clock::time_point back = Clock::now();
  MMRESULT result = MMSYSERR_BADDEVICEID;
  while (result != MMSYSERR_NOERROR && Clock::now() - back < std::chrono::seconds(20)) {
    result = findVolume().result;
    if (result != MMSYSERR_NOERROR) QThread::msleep(10);
  }
  EXPECT_EQ(result, MMSYSERR_NOERROR);
}
