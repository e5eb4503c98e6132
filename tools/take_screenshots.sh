#!/usr/bin/env bash
# Takes the README's pictures with the game itself (needs a display, e.g. Xvfb):
#   tools/take_screenshots.sh [LEVEL...]     default: the garage and every level, day and night
# Each picture comes from a short playtest: the garage's (docs/screenshots/garage.scn), and
# each level a few seconds after its start (the intro skipped where it can be), by day and
# by night. Pictures go to docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game=./build/truckgame
size=800x450

shoot() {  # NAME, then the scenario lines on stdin
  cat > "$tmp/$1.scn"
  "$game" --screenshot "$out/$1.png" --size "$size" --data-dir "$tmp/data-$1" "$tmp/$1.scn" > "$tmp/$1.log" 2>&1 ||
    { echo "failed: $1 (see below)"; tail -5 "$tmp/$1.log"; return 1; }
  echo "wrote $out/$1.png"
}

levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  levels=(0 1 2 3 4 5 6 7 8 9)
  shoot garage < docs/screenshots/garage.scn
fi

for n in "${levels[@]}"; do
  for sky in day night; do
    index=$([ $sky = day ] && echo 1 || echo 0)
    skip=""  # the intro's skip button, where the level has one
    for path in "LevelCanvas/SkipButton" "Intro/IntroCamera/SkipCanvas/SkipButton"; do
      if python3 -c "import json,sys; d=json.load(open('scenes/gameplay/level$n.json'))
def has(o, parts): return not parts or any(c.get('name') == parts[0] and has(c, parts[1:]) for c in o.get('children', []))
sys.exit(0 if has(d, '$path'.split('/')) else 1)"; then skip="press /Levels/Level$n/$path"; fi
    done
    shoot "level$n-$sky" <<SCN
store int SkyboxIndex $index
store int FirstLevelCompleted 1
store int LevelsUnlockeds 10
set MenuManager.LEVELSELECTION_NO $n
launch scene 2
wait 1
$skip
wait 1
drive 0.8 0 0
wait 3
drive 0.5 0.2 0
wait 1.5
SCN
  done
done
