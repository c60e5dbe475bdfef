#!/usr/bin/env bash
# Makes the voiced clips of the shooting levels (praise lines, archery score calls, the
# bystander's cry) with espeak-ng and sox into assets/audio as small mono WAV files (16-bit,
# 16 kHz, silence trimmed, normalised). The files are committed; run this again after
# changing a line.
#   tools/make-voices.sh [OUT_DIR]
set -euo pipefail
out="${1:-$(dirname "$0")/../assets/audio}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# say NAME VOICE SPEED PITCH TEXT [SOX EFFECTS...]
say() {
  local name="$1" voice="$2" speed="$3" pitch="$4" text="$5"
  shift 5
  espeak-ng -v "$voice" -s "$speed" -p "$pitch" -a 180 -w "$tmp/$name.wav" "$text"
  sox "$tmp/$name.wav" -r 16000 -c 1 -b 16 "$out/$name.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -6 "$@" norm -1
}

# Praise after a broken bottle: the bystander's voice, bright and quick.
say praise_great_shot en-us+f3 165 70 "Great shot!" reverb 15
say praise_nice en-us+f3 160 75 "Nice one!" reverb 15
say praise_excellent en-us+f3 150 72 "Excellent!" reverb 15
say praise_wow en-us+f3 150 80 "Wow! Perfect!" reverb 15
say praise_well_done en-us+f3 155 68 "Well done!" reverb 15
say praise_bravo en-us+f3 150 78 "Bravo!" reverb 15

# Archery score calls: a range officer's voice, clear and level.
say points_ten en-us 150 45 "Ten points!"
say points_eight en-us 150 45 "Eight points"
say points_six en-us 150 45 "Six points"
say points_four en-us 150 45 "Four points"
say points_two en-us 150 45 "Two points"

# The bystander's cry: a long high vowel, pitched up, shaken and cut off with a fall.
say girl_cry en-us+f4 110 99 "Aaaaah!" pitch 300 tremolo 9 40 overdrive 8 fade t 0 0.9 0.35 reverb 25

ls -l "$out"
