#!/usr/bin/env bash
# Builds QM-Brindle with its tests and runs the whole suite headless: the unit and program tests
# under CTest (offscreen Qt, an Xvfb display, a private PulseAudio daemon with a null sink), then a
# short run of every libFuzzer target in a separate clang build with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DBRINDLE_TESTS=ON >/dev/null
cmake --build build-test -j "$jobs"

sandbox=$(mktemp -d)
chmod 700 "$sandbox"
cleanup() {
  [[ -n "${pulse_started:-}" ]] && pulseaudio --kill 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$sandbox"
}
trap cleanup EXIT

# A display of our own for the tests that need real X11 (the bell, the whole program); Xvfb picks
# a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$sandbox/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$sandbox/display" ]] && break; sleep 0.1; done
[[ -s "$sandbox/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$sandbox/display")"

# A private sound server: GStreamer plays into its null sink, ALSA's "default" mixer is its volume.
export XDG_RUNTIME_DIR="$sandbox/runtime"
export HOME="$sandbox/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=null" --load="module-native-protocol-unix" \
  && pulse_started=1

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j "$jobs"

# Fuzz smoke: every target for a few seconds from its seed corpus.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_TESTS=OFF -DBRINDLE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
for target in build-fuzz/fuzz/*_fuzz; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target")
  corpus="$sandbox/corpus-$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/corpus/$name"
  [[ -d "$seeds" ]] && cp -r "$seeds/." "$corpus/"
  echo "fuzz: $name"
  "$target" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -3
done
echo "All tests passed."
