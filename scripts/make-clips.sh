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
# One intro per playable faction: five seconds of a dawn over the faction's land, drawn frame by
# frame. The sky brightens from the top down, the hills roll along the horizon, and a column of
# four of the faction's warriors, in its own colour, crosses the land behind a pale banner.
# intro <faction> <ground r g b> <warriors' r g b> <hills' wave> <speed in pixels a second>
intro() {
    local faction="$1" wave="$8" speed="$9"
    local ground=("$2" "$3" "$4") warrior=("$5" "$6" "$7") sky=("18+Y*1.4+T*10" "14+Y*1.1+T*8" "40+Y*1.2+T*6")
    local pale=(240 224 160) channel expressions=() column index left value
    for channel in 0 1 2; do
        # Back to front: the sky, the hills, the warriors, the banner.
        value="if(gt(Y,40+5*sin(X/$wave+T/2)),${ground[$channel]}+Y/4,${sky[$channel]})"
        for index in 0 1 2 3; do
            left="(124+7*$index-T*$speed)"
            column="between(X,$left,$left+3)*between(Y,48+$((index % 2)),56)"
            value="if($column,${warrior[$channel]},$value)"
        done
        value="if(between(X,118-T*$speed,119-T*$speed)*between(Y,42,56)+between(X,118-T*$speed,122-T*$speed)*between(Y,42,45),${pale[$channel]},$value)"
        expressions+=("$value")
    done
    ffmpeg -nostdin -v error -y -f lavfi \
        -i "nullsrc=s=128x72:r=10:d=5,format=gbrp,geq=r='${expressions[0]}':g='${expressions[1]}':b='${expressions[2]}'" \
        -pix_fmt gbrp -c:v utvideo -fflags +bitexact -flags +bitexact "$clips/Intros/$faction.mkv"
}
intro Alpha 70 84 40 42 92 200 13 18
intro Beta 84 46 52 184 20 26 9 22
intro Zubs 64 78 30 56 140 64 17 26

# The subtitles, two lines each, within the five seconds.
subtitles() {
    printf '1\r\n00:00:00,200 --> 00:00:02,300\r\n%s\r\n\r\n2\r\n00:00:02,500 --> 00:00:04,800\r\n%s\r\n\r\n' "$2" "$3" \
        > "$clips/Intros/$1.English.srt"
}
subtitles Alpha "The Compact marches out at dawn." "Where it halts, its walls will rise."
subtitles Beta "The Brood wakes beneath the soil." "Where it passes, the land is eaten."
subtitles Zubs "The Zubs have smelled a fight." "They will not wait for it to come."
