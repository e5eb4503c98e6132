#!/usr/bin/env bash
# The package check against lists that lack what the project uses: each miss is named with
# the package to add, and the check fails; the project's own list passes.
set -uo pipefail
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
expect() {  # expect NAME LIST-FILE EXIT-CODE PATTERN...
  local name=$1 list=$2 want=$3; shift 3
  local out rc
  out=$(PACKAGES_LIST=$list tools/setup/check_packages.sh 2>&1); rc=$?
  if [ "$rc" != "$want" ]; then echo "FAIL $name: exit $rc, expected $want"; echo "$out"; status=1; return; fi
  for pattern in "$@"; do
    grep -qE -- "$pattern" <<<"$out" || { echo "FAIL $name: no line matching '$pattern' in:"; echo "$out"; status=1; }
  done
  echo "ok $name"
}
expect "the project's list" tools/setup/packages.txt 0 'all from the list'

# A header's package and a program's package left out.
sed -E 's/ libtinygltf-dev\b//; s/ xdotool\b//' tools/setup/packages.txt >"$tmp/short.txt"
expect "a header's and a program's package missing" "$tmp/short.txt" 1 \
  'header <tiny_gltf\.h> \(.*\) comes from libtinygltf-dev, which \./run does not install: add libtinygltf-dev' \
  "program 'xdotool' comes from xdotool, which \./run does not install: add xdotool"

# A name that is no package at all.
{ cat tools/setup/packages.txt; echo "native: no-such-package-here"; } >"$tmp/typo.txt"
expect "a misspelt package" "$tmp/typo.txt" 1 "names 'no-such-package-here', which is no Debian package here"
exit $status
