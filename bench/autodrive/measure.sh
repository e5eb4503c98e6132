#!/usr/bin/env bash
# Plain driving against the autopilot over the same frames: level 8 from the hand-over, 30 s
# of frames with the throttle held (plain.scn) and with the autopilot on (autodrive.scn).
#   bench/autodrive/measure.sh [GAME] [RUNS]      GAME: build/truckgame unless given
# Prints, for each, the instructions its frames take (callgrind, counting only inside the
# runner's frames: repeatable, whatever else the machine does) and the wall time of the whole
# playtest (the median of RUNS interleaved runs, 5 unless given), then autodrive / plain.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/truckgame}
runs=${2:-5}
[ -x "$game" ] || { echo "measure.sh: no game at $game (build it first: ./run bench)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "measure.sh: valgrind is missing (tools/setup/packages.txt, native)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

frame_instructions() {  # the runner's game child writes the only non-zero summary
  valgrind --tool=callgrind --toggle-collect='scn::Session::frames*' --callgrind-out-file="$tmp/$1-%p.out" \
    "$game" "$here/$1.scn" >/dev/null 2>&1
  sed -n 's/^summary: //p' "$tmp/$1"-*.out | sort -n | tail -1
}
seconds() {
  local start=$EPOCHREALTIME
  "$game" "$here/$1.scn" >/dev/null 2>&1
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A ir wall
for kind in plain autodrive; do ir[$kind]=$(frame_instructions $kind); done
for ((i = 0; i < runs; ++i)); do
  for kind in plain autodrive; do seconds $kind >>"$tmp/$kind.times"; done
done
for kind in plain autodrive; do wall[$kind]=$(median <"$tmp/$kind.times"); done
printf '%-10s %16s %12s\n' "" "frame instr." "playtest s"
for kind in plain autodrive; do printf '%-10s %16s %12s\n' $kind "${ir[$kind]}" "${wall[$kind]}"; done
awk -v a="${ir[autodrive]}" -v p="${ir[plain]}" -v wa="${wall[autodrive]}" -v wp="${wall[plain]}" \
  'BEGIN { printf "autodrive / plain: %.2f (frame instructions), %.2f (playtest wall time)\n", a / p, wa / wp }'
