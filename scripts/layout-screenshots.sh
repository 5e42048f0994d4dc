#!/usr/bin/env bash
# Starts the game on a virtual screen (Xvfb with the software Vulkan driver, as the tests do),
# walks every screen and panel the layout check walks (the menus, each settings page, the lobby's
# tabs, the world HUD with a unit and with a city selected, the full-screen views, statistics,
# save, load, the in-game menu, a tip, open drop lists and a hint) at each of the check's
# resolutions (at 1600 x 900 only the screens whose lists follow the screen's size), and writes a
# screenshot of each: <folder>/<width>x<height>/<number> <screen>.png.
# What the check found is written beside them, to check.txt; the pictures show what it cannot
# judge.
#
#   scripts/layout-screenshots.sh [folder]      (default: <build>/LayoutScreenshots)
#
# The build folder is FERUN_BUILD_DIR (default build/dev, configured as for the tests);
# FERUN_JOBS bounds the build's jobs (default 4). Set BRENNIX_LAYOUT_DUMP=1 to add every shown
# component's box to check.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${FERUN_BUILD_DIR:-build/dev}"
folder="${1:-$build/LayoutScreenshots}"
cmake --build "$build" -j "${FERUN_JOBS:-4}" --target Brennix Brennix_GUI_Tests
rm -rf "$folder"
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
# As scripts/test.sh runs the sanitized tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
BRENNIX_LAYOUT_PICTURES="$folder" "$build/tests/Programs/Brennix_GUI_Tests" \
    --gtest_filter='ScreenLayout.*' >"$folder/check.txt" 2>&1 || status=$?
count=$(find "$folder" -name '*.png' | wc -l)
echo "$count screenshots in $folder; the check's findings in $folder/check.txt"
if [ "$status" -ne 0 ]; then
    echo "The layout check failed (see check.txt)."
fi
exit "$status"
