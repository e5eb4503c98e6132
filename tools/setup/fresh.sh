#!/usr/bin/env bash
# The clean room: a throwaway Debian 12 root made by debootstrap from Debian's packages (the
# minimal variant: nothing but apt, dpkg and the Essential tools), the project's files copied
# in, and ./run test run there as on a new machine, installing only what ./run installs. The
# root is removed afterwards (--keep leaves it in build-fresh/root).
#   tools/setup/fresh.sh [--keep] [COMMAND ...]     COMMAND defaults to "./run test"
# Needs root (debootstrap and chroot); runs itself through sudo otherwise. Network: Debian's
# archive (and npm's registry for the browser build's test client).
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$(pwd)

keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
[ $# -gt 0 ] || set -- ./run test
if [ "$(id -u)" -ne 0 ]; then
  again=("$0"); [ $keep = 1 ] && again+=(--keep)
  exec sudo JOBS="${JOBS:-}" "${again[@]}" "$@"
fi
command -v debootstrap >/dev/null || { echo "fresh: debootstrap is missing (./run fresh installs it)" >&2; exit 2; }

work=$here/build-fresh
root=$work/root
log=$work/fresh.log
mkdir -p "$work/cache"

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  if [ $keep = 0 ] && [ -d "$root" ]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
mount_in() {  # mount_in TARGET mount-arguments...
  local target=$root$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

# The host's Debian mirror, or Debian's own.
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(awk '/^URIs:/ && /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
security=${security:-http://deb.debian.org/debian-security}

start=$(date +%s)
rm -rf --one-file-system "$root"
echo "fresh: debootstrap bookworm (minbase) from $mirror into $root"
debootstrap --variant=minbase --cache-dir="$work/cache" bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 \
  || { tail -n 20 "$work/debootstrap.log"; echo "fresh: debootstrap failed (log: $work/debootstrap.log)" >&2; exit 1; }

# What a Debian 12 install has besides the packages: its archive with updates and security
# fixes, name resolution, and (as in any chroot) no services started by package scripts.
cat >"$root/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
: >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod +x "$root/usr/sbin/policy-rc.d"

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs -o mode=1777 shm
mount_in /tmp -t tmpfs -o mode=1777 tmp

# The project as a clone has it: the files git tracks, as they are in this checkout.
dest=/root/truckgame
mkdir -p "$root$dest"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$root$dest"
(cd "$root$dest" && git -C "$here" rev-parse HEAD >.fresh-revision)
echo "fresh: $(git rev-parse --short HEAD)$(git diff --quiet || echo ' with uncommitted changes') copied to $dest; running: $*"

set +e
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  ${JOBS:+JOBS=$JOBS} /bin/bash -c 'cd "$0" && exec "$@"' "$dest" "$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
secs=$(( $(date +%s) - start ))
echo "fresh: '$*' in a new Debian 12 root: $([ $rc = 0 ] && echo passed || echo "FAILED (exit $rc)") in $((secs / 60)) min $((secs % 60)) s (log: $log)"
exit $rc
