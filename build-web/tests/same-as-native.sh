#!/usr/bin/env bash
# One scenario file on the WebAssembly build under Node: it must pass, and print what the
# desktop build prints for it: every log line and check, in the same order. Only the frame
# stamps of a line may differ: the two C libraries' sine and cosine differ in the last bit,
# which after a minute of driving may move an arrival by a frame or two.
#   same-as-native.sh NATIVE-LOG NODE WEB-TRUCKGAME.js FILE.scn
# NATIVE-LOG is what the desktop build printed for FILE.scn (its ctest run keeps it).
set -uo pipefail
native_log=$1 node=$2 web=$3 file=$4
[ -f "$native_log" ] || { echo "no desktop build output for $file at $native_log (run its scenario_ test first)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$native_log" "$tmp/native.txt"
native_rc="the desktop run: $(tail -n 1 "$tmp/native.txt")"
"$node" --experimental-wasm-return-call "$web" "$file" >"$tmp/web.txt" 2>&1
web_rc=$?
if [ $web_rc -ne 0 ]; then
  echo "The WebAssembly build failed $file (exit $web_rc):"
  tail -n 40 "$tmp/web.txt"
  exit 1
fi
# Each run has a temporary data directory of its own, named after its runner and at random.
unstamped() { sed -E 's/^\[frame [0-9]+ t=[0-9.]+\] //; s/truckgame-scn-([0-9]+-)?[A-Za-z0-9]{6}/truckgame-scn-TEMP/g' "$1"; }
if ! diff -u <(unstamped "$tmp/native.txt") <(unstamped "$tmp/web.txt") >"$tmp/diff.txt"; then
  echo "The WebAssembly build's output differs from the desktop build's for $file ($native_rc):"
  head -n 60 "$tmp/diff.txt"
  exit 1
fi
if cmp -s "$tmp/native.txt" "$tmp/web.txt"; then
  echo "same output as the desktop build: $(tail -n 1 "$tmp/web.txt")"
else
  echo "same lines as the desktop build, some at other frames:"
  diff "$tmp/native.txt" "$tmp/web.txt" | grep '^[<>]' | head -n 20
fi
exit 0
