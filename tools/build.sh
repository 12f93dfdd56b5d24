#!/usr/bin/env bash
# Configures and builds into a folder: tools/build.sh [build-folder] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# Starts no new job while the machine is already busy (several builds at once).
ninja -C "$dir" -l "$(nproc)"
