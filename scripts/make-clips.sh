#!/usr/bin/env bash
# Writes the game's clips under Data/Cinematics/Clips with the ffmpeg program: Matroska in Ut
# Video's planar GBR, which the clip reader requires. Flat colours with one moving block keep each
# clip small; the subtitles of the intros are written beside them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clips="$root/Data/Cinematics/Clips"
mkdir -p "$clips/Menu" "$clips/Intros"

# clip <file> <seconds> <background> <block colour> <block's start x> <block's speed>
clip() {
    ffmpeg -nostdin -v error -y -f lavfi \
        -i "color=c=$3:s=128x72:r=10:d=$2,drawbox=x='$5+t*$6':y=26:w=20:h=20:color=$4:t=fill" \
        -pix_fmt gbrp -c:v utvideo -fflags +bitexact -flags +bitexact "$1"
}

clip "$clips/Menu/Background.mkv" 2 0x182030 0x405878 10 25
clip "$clips/Logo.mkv" 2 0x000000 0xd0a030 16 30
# One intro per playable faction, in the faction's own colour.
clip "$clips/Intros/Alpha.mkv" 2 0x101018 0x2a5cc8 100 -30
clip "$clips/Intros/Beta.mkv" 2 0x181010 0xb8141a 100 -30
clip "$clips/Intros/Zubs.mkv" 2 0x101810 0x388c40 100 -30

for faction in Alpha Beta Zubs; do
    printf '1\r\n00:00:00,200 --> 00:00:01,800\r\nThe %s march out.\r\n\r\n' "$faction" \
        > "$clips/Intros/$faction.English.srt"
done
