#!/usr/bin/env bash
# Builds QM-Brindle and starts it; arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DBRINDLE_TESTS=OFF >/dev/null
cmake --build build --target qm-brindle
exec build/bin/qm-brindle "$@"
