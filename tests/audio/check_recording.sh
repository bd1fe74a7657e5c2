#!/usr/bin/env bash
# Records the sequence of record_sequence.cpp through OpenAL Soft's wave writer and checks with
# sox where the levels rise and fall: the tone, the tone an octave up after the pitch change,
# silence when it stops, a fade-in that rises linearly in decibels to the music volume (-6 dB),
# the fade-out 2 s before the track's end falling at 54 dB per second, then silence.
# Usage: check_recording.sh RECORDER_BINARY   (run from the source tree)
set -euo pipefail
recorder=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wav=$work/recording.wav
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$wav" > "$work/alsoft.conf"
ALSOFT_CONF=$work/alsoft.conf "$recorder"
[ -s "$wav" ] || { echo "FAIL: no recording written"; exit 1; }

# stat of the left channel over START for SECONDS: prints "rms frequency".
measure() {
  sox "$wav" -n trim "$1" "$2" remix 1 stat 2>&1 |
    awk '/^RMS +amplitude/{r=$3} /^Rough +frequency/{f=$3} END{print r+0, f+0}'
}
rms() { measure "$1" "$2" | awk '{print $1}'; }
freq() { measure "$1" "$2" | awk '{print $2}'; }
db() { rms "$1" "$2" | awk '{ if ($1 <= 0) print -200; else print 20 * log($1) / log(10) }'; }

passed=0
failed=0
# check NAME VALUE LOW HIGH
check() {
  if awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN{exit !(v >= lo && v <= hi)}'; then
    passed=$((passed + 1))
    echo "ok   $1: $2"
  else
    failed=$((failed + 1))
    echo "FAIL $1: $2 not in [$3, $4]"
  fi
}
diff_per_s() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN{print (a - b) / s}'; }

# A sine of amplitude 0.5 has an RMS of 0.354: the track's own level at 0 dB.
full=0.3536
check "tone plays at 440 Hz" "$(freq 0.2 1.1)" 430 450
check "tone is loud" "$(rms 0.2 1.1)" 0.1 0.4
check "pitch 2 plays an octave higher" "$(freq 1.8 1.0)" 860 900
check "tone stops before the music rises" "$(rms 3.06 0.05)" 0 0.01
music_db=$(awk -v r="$(rms 3.7 2.1)" -v f=$full 'BEGIN{print 20 * log(r / f) / log(10)}')
check "music plays at the music volume 0.5 (dB)" "$music_db" -6.6 -5.4
check "music is the track at 220 Hz" "$(freq 3.7 2.1)" 215 225
check "fade-in rises linearly in dB (dB/s, 54 dB in 0.5 s)" \
  "$(diff_per_s "$(db 3.35 0.05)" "$(db 3.10 0.05)" 0.25)" 85 130
check "full level until 2 s before the end" "$(rms 5.85 0.1)" 0.16 0.19
check "fade-out has begun by the track's 3.2 s mark" "$(rms 6.2 0.05)" 0 0.12
check "fade-out falls linearly in dB (dB/s, 54 dB in 1 s)" \
  "$(diff_per_s "$(db 6.10 0.05)" "$(db 6.60 0.05)" 0.5)" 44 64
check "silence after the fade-out" "$(rms 7.05 0.7)" 0 0.0001

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
