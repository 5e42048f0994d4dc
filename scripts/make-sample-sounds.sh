#!/usr/bin/env bash
# Writes the game's sample sounds under Data/Audio/Sounds with sox and the Vorbis encoder.
# The output is repeatable (sox -R), so running it again changes no file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cached="$root/Data/Audio/Sounds/Cached"
streamed="$root/Data/Audio/Sounds/Streamed"
mkdir -p "$cached/Actions" "$cached/Buildings/Alpha" "$cached/Features" "$cached/Interface" "$cached/Quests" "$cached/Units" \
    "$cached/Voices/Alpha/Trooper" "$cached/Voices/Cities/Alpha" "$streamed/Ambient" "$streamed/Music/Alpha" "$streamed/Music/Beta"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A short mono click for buttons, and a stereo two-tone chime for confirmations.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Interface/Press.wav" synth 0.06 sine 1200 fade 0 0.06 0.05 vol 0.6
sox -R -n -r 44100 -c 2 -b 16 "$cached/Interface/Confirm.wav" synth 0.25 sine 660 sine 880 fade 0 0.25 0.2 vol 0.5
# A report of the turn's news opens with a soft rising three-note arpeggio.
sox -R -n -r 22050 -c 1 -b 16 "$work/ReportA.wav" synth 0.12 sine 523 fade 0 0.12 0.06 vol 0.4
sox -R -n -r 22050 -c 1 -b 16 "$work/ReportB.wav" synth 0.12 sine 659 fade 0 0.12 0.06 vol 0.4
sox -R -n -r 22050 -c 1 -b 16 "$work/ReportC.wav" synth 0.3 sine 784 fade 0 0.3 0.25 vol 0.4
sox -R "$work/ReportA.wav" "$work/ReportB.wav" "$work/ReportC.wav" "$cached/Interface/Report.wav"
# A tile marked on the map: a mono ping that falls a fifth as the marker drops onto the tile.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Actions/MarkTile.wav" synth 0.3 sine 1320-880 fade 0 0.3 0.25 vol 0.5
# A trooper reporting for duty when a city has trained one: three rising radio pips over a faint
# hiss. Mono, since the voice is placed at the speaking unit.
sox -R -n -r 22050 -c 1 -b 16 "$work/Pips.wav" synth 0.12 sine 660 pad 0 0.04 repeat 2 vol 0.4
sox -R -n -r 22050 -c 1 -b 16 "$work/Rise.wav" synth 0.48 sine 600-990 tremolo 25 60 fade 0 0.48 0.1 vol 0.45
sox -R -n -r 22050 -c 1 -b 16 "$work/Hiss.wav" synth 0.48 pinknoise highpass 2500 vol 0.05
sox -R -m "$work/Pips.wav" "$work/Rise.wav" "$work/Hiss.wav" "$cached/Voices/Alpha/Trooper/ProductionCompleted.wav"
# The trooper's other answers, each variant a radio chirp of its own pitch: short and level when
# selected, falling when told to move, harsh and rising when told to attack. The city's answer
# when selected is a lower, longer tone.
trooper="$cached/Voices/Alpha/Trooper"
for variant in 0 1 2; do
	pitch=$((700 + 110 * variant))
	sox -R -n -r 22050 -c 1 -b 16 "$trooper/Select$variant.wav" synth 0.2 sine "$pitch" tremolo 30 50 fade 0 0.2 0.05 vol 0.45
	sox -R -n -r 22050 -c 1 -b 16 "$trooper/Move$variant.wav" synth 0.3 sine "$((pitch + 200))-$pitch" fade 0 0.3 0.08 vol 0.45
done
for variant in 0 1; do
	sox -R -n -r 22050 -c 1 -b 16 "$trooper/Attack$variant.wav" synth 0.3 square "$((300 + 80 * variant))-$((500 + 80 * variant))" vol 0.3 lowpass 2000 fade 0 0.3 0.08
	sox -R -n -r 22050 -c 1 -b 16 "$cached/Voices/Cities/Alpha/Select$variant.wav" synth 0.5 sine "$((330 + 55 * variant))" sine "$((495 + 55 * variant))" fade 0.05 0.5 0.2 vol 0.4
done

# The units' actions, named by their action models in the unit types. A move's sound loops for
# the length of the walk: a walker's half-second of two footfalls (low noise pulsed twice) and a
# vehicle's second of engine drone (a low sawtooth over rumble, pulsing quickly), each a whole
# number of its pulses long, so that the loop joins without a jump. An attack's crack (a noise burst that dies in a
# quarter second), a melee swing's swish (band-limited noise that swells and fades) and a death's
# falling groan over a thud.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Units/Step0.wav" synth 0.5 brownnoise lowpass 900 tremolo 4 100 vol 0.8
sox -R -n -r 22050 -c 1 -b 16 "$cached/Units/Engine0.wav" synth 1 sawtooth 55 brownnoise mix gain -6 lowpass 600 \
    tremolo 8 30 vol 0.8
sox -R -n -r 22050 -c 1 -b 16 "$cached/Units/Attack.wav" synth 0.25 whitenoise lowpass 3000 fade q 0.002 0.25 0.22 vol 0.7
sox -R -n -r 22050 -c 1 -b 16 "$cached/Units/Melee0.wav" synth 0.3 pinknoise highpass 600 lowpass 3000 fade h 0.1 0.3 0.15 \
    vol 0.9
sox -R -n -r 22050 -c 1 -b 16 "$cached/Units/Die.wav" synth 0.6 sine 300-80 brownnoise mix lowpass 1200 fade 0 0.6 0.4 vol 0.5

# Hits on units: a heat weapon's hiss (high noise) and a kinetic one's smack
# (a low thump); on armour each rings with a metallic tone. Explosions on the ground by size, from
# a small pop to a huge rolling blast, three variants each: the bigger, the longer and lower.
mkdir -p "$cached/Impacts" "$cached/Explosions"
# Four heat variants and six kinetic ones, as many as a unit model plays unless it says otherwise.
for variant in 0 1 2 3 4 5; do
	ring=$((1400 + 180 * variant))
	if [ "$variant" -lt 4 ]; then
		sox -R -n -r 11025 -c 1 -b 16 "$cached/Impacts/HeatUnarmored$variant.wav" synth 0.15 whitenoise highpass $((1500 + 300 * variant)) fade 0 0.15 0.12 vol 0.4
		sox -R -n -r 11025 -c 1 -b 16 "$cached/Impacts/HeatArmored$variant.wav" synth 0.2 sine "$ring" whitenoise mix highpass 800 fade 0 0.2 0.16 vol 0.4
	fi
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Impacts/KineticUnarmored$variant.wav" synth 0.12 brownnoise lowpass $((500 + 100 * variant)) fade 0 0.12 0.1 vol 0.8
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Impacts/KineticArmored$variant.wav" synth 0.18 sine "$ring" brownnoise mix lowpass 3000 fade 0 0.18 0.15 vol 0.6
done
size=0
for name in Small Medium Large Huge; do
	for variant in 0 1 2; do
		length=$(printf '0.%d' $((3 + 2 * size)))
		sox -R -n -r 11025 -c 1 -b 16 "$cached/Explosions/Default$name$variant.wav" synth "$length" brownnoise \
			lowpass $((1800 - 350 * size - 60 * variant)) fade q 0.005 "$length" "$length" vol 0.9
	done
	size=$((size + 1))
done

# The weapons' shots, by the fire sounds their models name: a rifle's crack, a flamer's roar
# (low noise swelling), claws' swipe, a beam's falling whine, a lasgun's zap, a rocket's whoosh, a grenade's
# throw, and a charge's blast. The lower the variant, the higher it sounds.
mkdir -p "$cached/Weapons"
for variant in 0 1 2; do
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/Rifle$variant.wav" synth 0.12 whitenoise lowpass $((3200 - 300 * variant)) \
		fade q 0.002 0.12 0.1 vol 0.7
done
for variant in 0 1; do
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/Flamer$variant.wav" synth 0.8 brownnoise lowpass $((900 - 150 * variant)) \
		tremolo 12 30 fade h 0.15 0.8 0.3 vol 0.45
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/Claws$variant.wav" synth 0.2 pinknoise highpass $((1200 + 300 * variant)) \
		fade h 0.05 0.2 0.1 vol 0.5
	sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/Lasgun$variant.wav" synth 0.1 square $((1800 - 200 * variant))-600 \
		lowpass 4000 fade 0 0.1 0.06 vol 0.35
done
sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/FusionBeam0.wav" synth 0.4 sawtooth 1500-300 sine 900-200 lowpass 3500 \
	fade 0 0.4 0.2 vol 0.4
sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/Rockets0.wav" synth 0.6 pinknoise highpass 400 lowpass 2500 fade h 0.05 0.6 0.4 \
	vol 0.7
sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/FragGrenade0.wav" synth 0.25 pinknoise bandpass 700 300 fade h 0.05 0.25 0.15 \
	vol 0.6
sox -R -n -r 11025 -c 1 -b 16 "$cached/Weapons/DemolitionCharge0.wav" synth 0.9 brownnoise lowpass 500 fade q 0.005 0.9 0.8 \
	vol 0.6

# Mono rain: filtered pink noise. Stereo music: a slow chord, a fifth apart on each side.
sox -R -n -r 22050 -c 1 -b 16 "$work/Rain.wav" synth 3 pinknoise lowpass 3000 vol 0.4
sox -R -n -r 44100 -c 2 -b 16 "$work/Theme.wav" synth 4 sine 220 sine 330 tremolo 0.5 40 fade 0.5 4 0.5 vol 0.4
# The menu's theme: the same chord a fourth lower, slower.
sox -R -n -r 44100 -c 2 -b 16 "$work/MenuTheme.wav" synth 6 sine 165 sine 247.5 tremolo 0.3 30 fade 1 6 1 vol 0.35
oggenc -Q -q 0 --serial 1 -o "$streamed/Ambient/Rain.ogg" "$work/Rain.wav"
oggenc -Q -q 0 --serial 2 -o "$streamed/Music/Theme.ogg" "$work/Theme.wav"
oggenc -Q -q 0 --serial 3 -o "$streamed/Music/MenuTheme.ogg" "$work/MenuTheme.wav"

# The tiles' ambient loops, each a whole number of its pulses long so that the loop joins
# without a jump: a forest's rustle (soft pink noise swaying) under a bird's two chirps, a ruin's
# hollow wind (low brown noise through a narrow band, slowly swelling), and wire weed's
# metallic hum (two close square tones beating over a hiss).
sox -R -n -r 22050 -c 1 -b 16 "$work/Rustle.wav" synth 4 pinknoise lowpass 1800 tremolo 0.5 40 vol 0.25
sox -R -n -r 22050 -c 1 -b 16 "$work/Chirp1.wav" synth 0.12 sine 2600-3400 fade 0 0.12 0.05 vol 0.2
sox -R -n -r 22050 -c 1 -b 16 "$work/Chirp2.wav" synth 0.12 sine 3000-3800 fade 0 0.12 0.05 vol 0.2
sox -R "$work/Chirp1.wav" "$work/Chirp2.wav" "$work/Chirps.wav" pad 0.9 2.66 pad 0.2@1.02
sox -R -m "$work/Rustle.wav" "$work/Chirps.wav" "$work/Forest.wav"
sox -R -n -r 22050 -c 1 -b 16 "$work/Ruin.wav" synth 4 brownnoise bandpass 300 80 tremolo 0.25 60 vol 0.6
sox -R -n -r 22050 -c 1 -b 16 "$work/Hum.wav" synth 4 square 110 vol 0.2
sox -R -n -r 22050 -c 1 -b 16 "$work/Beat.wav" synth 4 square 113 vol 0.2
sox -R -n -r 22050 -c 1 -b 16 "$work/Buzz.wav" synth 4 pinknoise vol 0.3 highpass 4000
sox -R -m "$work/Hum.wav" "$work/Beat.wav" "$work/Buzz.wav" "$work/WireWeed.wav" lowpass 2500 vol 0.6
oggenc -Q -q 0 --serial 4 -o "$streamed/Ambient/Forest.ogg" "$work/Forest.wav"
oggenc -Q -q 0 --serial 5 -o "$streamed/Ambient/Ruin.ogg" "$work/Ruin.wav"
oggenc -Q -q 0 --serial 6 -o "$streamed/Ambient/WireWeed.ogg" "$work/WireWeed.wav"
# A city's murmur (band-limited noise, a little brighter for each faction's city) and an
# outpost's generator (a low sawtooth with a slow pulse).
for city in AlphaCity:700 BetaCity:900 NeutralCity:500; do
	name="${city%%:*}"
	band="${city##*:}"
	sox -R -n -r 22050 -c 1 -b 16 "$work/$name.wav" synth 4 pinknoise bandpass "$band" 400 tremolo 1 30 vol 0.5
	oggenc -Q -q 0 --serial "$band" -o "$streamed/Ambient/$name.ogg" "$work/$name.wav"
done
sox -R -n -r 22050 -c 1 -b 16 "$work/Outpost.wav" synth 4 sawtooth 60 lowpass 400 tremolo 2 40 vol 0.4
oggenc -Q -q 0 --serial 7 -o "$streamed/Ambient/Outpost.ogg" "$work/Outpost.wav"
# Walls going up round an Alpha city: three hammer knocks (short low thuds) and a settling rumble.
sox -R -n -r 22050 -c 1 -b 16 "$work/Knock.wav" synth 0.08 brownnoise lowpass 700 fade 0 0.08 0.07 pad 0 0.17 repeat 2 vol 0.9
sox -R -n -r 22050 -c 1 -b 16 "$work/Settle.wav" synth 0.75 brownnoise lowpass 300 fade 0.3 0.75 0.4 vol 0.5
sox -R -m "$work/Knock.wav" "$work/Settle.wav" "$cached/Buildings/Alpha/Construct.wav"

# The interface's cues: a chat line's soft blip, the start of the player's turn (two rising notes,
# a fourth apart) and a finished research (a bright major arpeggio ending on a held octave).
sox -R -n -r 22050 -c 1 -b 16 "$cached/Interface/Chat.wav" synth 0.08 sine 1500 fade 0 0.08 0.06 vol 0.4
sox -R -n -r 22050 -c 1 -b 16 "$work/TurnA.wav" synth 0.15 sine 440 fade 0 0.15 0.08 vol 0.45
sox -R -n -r 22050 -c 1 -b 16 "$work/TurnB.wav" synth 0.35 sine 587 fade 0 0.35 0.25 vol 0.45
sox -R "$work/TurnA.wav" "$work/TurnB.wav" "$cached/Interface/Turn.wav"
for note in 523:A 659:B 784:C; do
	sox -R -n -r 22050 -c 1 -b 16 "$work/Research${note##*:}.wav" synth 0.1 sine "${note%%:*}" fade 0 0.1 0.05 vol 0.4
done
sox -R -n -r 22050 -c 1 -b 16 "$work/ResearchD.wav" synth 0.5 sine 1046 fade 0 0.5 0.4 vol 0.4
sox -R "$work/ResearchA.wav" "$work/ResearchB.wav" "$work/ResearchC.wav" "$work/ResearchD.wav" "$cached/Interface/ResearchComplete.wav"

# The map's changes: ground that a faction consumes crumbles (a falling noise), a primitive
# building raised or bedrock laid bare settles with a dusty thump, and an explored ruin gives up
# its secret with a hollow knock and a shimmer.
sox -R -n -r 22050 -c 1 -b 16 "$cached/Actions/ConsumeTile.wav" synth 0.7 brownnoise lowpass 800 tremolo 14 50 fade 0.05 0.7 0.4 vol 0.6
sox -R -n -r 22050 -c 1 -b 16 "$cached/Actions/PrimitiveConstruct.wav" synth 0.5 brownnoise lowpass 500 fade q 0.005 0.5 0.45 vol 0.7
sox -R -n -r 22050 -c 1 -b 16 "$work/Knock2.wav" synth 0.12 brownnoise lowpass 600 fade 0 0.12 0.1 vol 0.8
sox -R -n -r 22050 -c 1 -b 16 "$work/Shimmer.wav" synth 0.6 sine 1800 sine 2400 tremolo 9 60 fade 0.1 0.6 0.4 vol 0.25
sox -R "$work/Knock2.wav" "$work/Shimmer.wav" "$cached/Features/RuinExplored.wav"
# An outpost taken by the player: a flag snapping up (a short rising swish) and two bright horn
# notes, a fifth apart, that hold.
sox -R -n -r 22050 -c 1 -b 16 "$work/Snap.wav" synth 0.15 pinknoise highpass 1500 fade h 0.03 0.15 0.1 vol 0.5
sox -R -n -r 22050 -c 1 -b 16 "$work/HornA.wav" synth 0.18 sawtooth 392 lowpass 1800 fade 0.01 0.18 0.05 vol 0.35
sox -R -n -r 22050 -c 1 -b 16 "$work/HornB.wav" synth 0.45 sawtooth 587 lowpass 1800 fade 0.01 0.45 0.3 vol 0.35
sox -R "$work/Snap.wav" "$work/HornA.wav" "$work/HornB.wav" "$cached/Actions/CaptureOutpost.wav"
# An eclipse cultist's sacrifice that weakens its foe: a low tone bending down under a hiss that
# fades in, as the light goes out of the blow.
sox -R -n -r 22050 -c 1 -b 16 "$work/Eclipse.wav" synth 0.9 sine 330-110 lowpass 1200 fade 0.05 0.9 0.5 vol 0.5
sox -R -n -r 22050 -c 1 -b 16 "$work/EclipseHiss.wav" synth 0.9 whitenoise vol 0.15 highpass 3000 fade h 0.6 0.9 0.2
sox -R -m "$work/Eclipse.wav" "$work/EclipseHiss.wav" "$cached/Actions/EclipseEliteDebuff.wav"
# An artefact taken: a hum that swells and rises an octave under a glassy shimmer, as its power
# wakes in the captor's hands.
sox -R -n -r 22050 -c 1 -b 16 "$work/ArtefactHum.wav" synth 1.0 sine 220-440 tremolo 6 40 fade h 0.3 1.0 0.4 vol 0.45
sox -R -n -r 22050 -c 1 -b 16 "$work/ArtefactShimmer.wav" synth 1.0 sine 1760 sine 2640 tremolo 11 70 fade 0.4 1.0 0.5 vol 0.2
sox -R -m "$work/ArtefactHum.wav" "$work/ArtefactShimmer.wav" "$cached/Actions/PowerUpArtefact.wav"

# The quests' reports: a start is a call of three rising notes, a stage reached two steady ones,
# an end a falling cadence that settles; the wandering monster's quest sounds lower and darker.
quest() {
	local name="$1" base="$2" wave="$3"
	sox -R -n -r 22050 -c 1 -b 16 "$work/${name}1.wav" synth 0.18 "$wave" "$base" fade 0 0.18 0.08 vol 0.4
	sox -R -n -r 22050 -c 1 -b 16 "$work/${name}2.wav" synth 0.18 "$wave" "$((base * 5 / 4))" fade 0 0.18 0.08 vol 0.4
	sox -R -n -r 22050 -c 1 -b 16 "$work/${name}3.wav" synth 0.45 "$wave" "$((base * 3 / 2))" fade 0 0.45 0.3 vol 0.4
	sox -R -n -r 22050 -c 1 -b 16 "$work/${name}4.wav" synth 0.6 "$wave" "$base" fade 0 0.6 0.45 vol 0.4
	sox -R "$work/${name}1.wav" "$work/${name}2.wav" "$work/${name}3.wav" "$cached/Quests/${name}Start.wav"
	sox -R "$work/${name}2.wav" "$work/${name}2.wav" "$cached/Quests/${name}Walls.wav"
	sox -R "$work/${name}3.wav" "$work/${name}2.wav" "$work/${name}4.wav" "$cached/Quests/${name}End.wav"
}
quest AlphaFoundations 440 sine
quest Boneharrower 220 triangle
rm -f "$cached/Quests/BoneharrowerWalls.wav"

# The factions' music on the map, a few seconds each, stereo: the Compact's theme is a steady
# march of low fifths, its plains an open, slowly swelling chord, its foundry a hammering pulse
# under a drone; the Brood's theme is a low, beating cluster and its swarm a buzz that climbs.
sox -R -n -r 44100 -c 2 -b 16 "$work/AlphaTheme.wav" synth 8 sine 110 sine 165 tremolo 2 60 fade 0.5 8 1 vol 0.4
sox -R -n -r 44100 -c 2 -b 16 "$work/AlphaPlains.wav" synth 8 sine 196 sine 294 sine 392 tremolo 0.25 50 fade 2 8 2 vol 0.3
sox -R -n -r 44100 -c 2 -b 16 "$work/AlphaFoundry.wav" synth 8 square 55 sine 110 lowpass 800 tremolo 3 80 fade 0.5 8 1 vol 0.35
sox -R -n -r 44100 -c 2 -b 16 "$work/BetaTheme.wav" synth 8 sine 98 sine 104 sine 147 tremolo 0.7 50 fade 1 8 1 vol 0.4
sox -R -n -r 44100 -c 2 -b 16 "$work/BetaSwarm.wav" synth 8 sawtooth 150-300 pinknoise lowpass 1500 tremolo 11 40 fade 1 8 1 vol 0.3
oggenc -Q -q 0 --serial 8 -o "$streamed/Music/Alpha/Theme.ogg" "$work/AlphaTheme.wav"
oggenc -Q -q 0 --serial 9 -o "$streamed/Music/Alpha/Plains.ogg" "$work/AlphaPlains.wav"
oggenc -Q -q 0 --serial 10 -o "$streamed/Music/Alpha/Foundry.ogg" "$work/AlphaFoundry.wav"
oggenc -Q -q 0 --serial 11 -o "$streamed/Music/Beta/Theme.ogg" "$work/BetaTheme.wav"
oggenc -Q -q 0 --serial 12 -o "$streamed/Music/Beta/Swarm.ogg" "$work/BetaSwarm.wav"
