#!/usr/bin/env bash
# Writes the game's sample sounds under Data/Audio/Sounds with sox and the Vorbis encoder.
# The output is repeatable (sox -R), so running it again changes no file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cached="$root/Data/Audio/Sounds/Cached"
streamed="$root/Data/Audio/Sounds/Streamed"
mkdir -p "$cached/Actions" "$cached/Interface" "$streamed/Ambient" "$streamed/Music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A short mono click for buttons, and a stereo two-tone chime for confirmations.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Interface/Press.wav" synth 0.06 sine 1200 fade 0 0.06 0.05 vol 0.6
sox -R -n -r 44100 -c 2 -b 16 "$cached/Interface/Confirm.wav" synth 0.25 sine 660 sine 880 fade 0 0.25 0.2 vol 0.5
# A tile marked on the map: a mono ping that falls a fifth as the marker drops onto the tile.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Actions/MarkTile.wav" synth 0.3 sine 1320-880 fade 0 0.3 0.25 vol 0.5

# Mono rain: filtered pink noise. Stereo music: a slow chord, a fifth apart on each side.
sox -R -n -r 22050 -c 1 -b 16 "$work/Rain.wav" synth 3 pinknoise lowpass 3000 vol 0.4
sox -R -n -r 44100 -c 2 -b 16 "$work/Theme.wav" synth 4 sine 220 sine 330 tremolo 0.5 40 fade 0.5 4 0.5 vol 0.4
# The menu's theme: the same chord a fourth lower, slower.
sox -R -n -r 44100 -c 2 -b 16 "$work/MenuTheme.wav" synth 6 sine 165 sine 247.5 tremolo 0.3 30 fade 1 6 1 vol 0.35
oggenc -Q -q 0 --serial 1 -o "$streamed/Ambient/Rain.ogg" "$work/Rain.wav"
oggenc -Q -q 0 --serial 2 -o "$streamed/Music/Theme.ogg" "$work/Theme.wav"
oggenc -Q -q 0 --serial 3 -o "$streamed/Music/MenuTheme.ogg" "$work/MenuTheme.wav"
