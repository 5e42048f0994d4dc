#!/usr/bin/env bash
# Installs the packages, builds the game and starts it; arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${FERUN_BUILD_DIR:-build/release}"
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERUN_TESTS=OFF -DFERUN_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/Binaries/Linux/Brennix" "$@"
