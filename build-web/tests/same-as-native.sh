#!/usr/bin/env bash
# One scenario file on the WebAssembly build under Node: it must pass, and print exactly
# what the desktop build prints for it (every log line, every check), since both run the
# same code on the same fixed frame times.
#   same-as-native.sh NATIVE-TRUCKGAME NODE WEB-TRUCKGAME.js FILE.scn
set -uo pipefail
native=$1 node=$2 web=$3 file=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$native" "$file" >"$tmp/native.txt" 2>&1
native_rc=$?
"$node" --experimental-wasm-return-call "$web" "$file" >"$tmp/web.txt" 2>&1
web_rc=$?
if [ $web_rc -ne 0 ]; then
  echo "The WebAssembly build failed $file (exit $web_rc):"
  tail -n 40 "$tmp/web.txt"
  exit 1
fi
if ! diff -u "$tmp/native.txt" "$tmp/web.txt" >"$tmp/diff.txt"; then
  echo "The WebAssembly build's output differs from the desktop build's for $file (native exit $native_rc):"
  head -n 60 "$tmp/diff.txt"
  exit 1
fi
echo "same output as the desktop build: $(tail -n 1 "$tmp/web.txt")"
