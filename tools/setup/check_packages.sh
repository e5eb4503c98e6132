#!/usr/bin/env bash
# Would a fresh Debian machine have what the project uses? Every system header included under
# src/, tests/, bench/, fuzz/ and tools/, and every program the build, the tests and the tools
# run, must come from a package in tools/setup/packages.txt or from one of their dependencies
# (or from an Essential or required package, which every Debian system has). npm packages
# come only from lockfiles. Prints one line per miss, naming the header or program and the
# package to add; exits 1 when there is any. ./run test runs it before it builds.
#   tools/setup/check_packages.sh [-v] [GROUP ...]
# GROUPs are the list's groups that ./run has installed: by default native and window, and web
# too once the browser build exists (build-web/build). A header counts as the browser build's
# when every file that includes it is under src/app/web/ or includes it inside
# "#ifdef __EMSCRIPTEN__". -v also prints where each header and program comes from.
set -uo pipefail
cd "$(dirname "$0")/../.."
verbose=0
[ "${1:-}" = -v ] && { verbose=1; shift; }
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
  groups=(native window)
  [ -d build-web/build ] && groups+=(web)
fi
checks() { [[ " ${groups[*]} " == *" $1 "* ]]; }
list=${PACKAGES_LIST:-tools/setup/packages.txt}  # PACKAGES_LIST=FILE checks another list (its test)

for tool in dpkg-query apt-cache; do
  command -v "$tool" >/dev/null || { echo "check_packages: $tool is missing (not a Debian system?)" >&2; exit 2; }
done
[ -f "$list" ] || { echo "check_packages: $list is missing" >&2; exit 2; }

# The programs the build, the tests and the tools run by name, by group (shell built-ins and
# the Essential packages' programs need no entry). The interpreters of the scripts' #! lines
# are added to the native ones below.
declare -A PROGRAMS=(
  [native]="cmake make g++ gcc pkg-config clang-14 clang++-14 python3 valgrind"  # the build, ./run fuzz, tools/, bench/autodrive
  [window]="Xvfb xvfb-run xauth xdotool xdg-open"  # window tests, the recorded session; the game opens addresses; ./run bench
  [web]="emcc em++ emcmake emar apt-get dpkg-source node npm chromium"  # ./run web, the browser tests
  [fresh]="debootstrap"                   # ./run fresh
)

fail=0
miss() { echo "fresh machine: $*"; fail=1; }

# The packages the checked groups name, and everything they depend on.
mapfile -t listed < <(for g in "${groups[@]}"; do sed -n "s/^$g:\(.*\)/\1/p" "$list"; done | tr -s ' ' '\n' | sed '/^$/d' | sort -u)
[ ${#listed[@]} -gt 0 ] || { echo "check_packages: $list names no packages for ${groups[*]}" >&2; exit 2; }
while IFS= read -r p; do
  miss "$list names '$p', which is no Debian package here"
done < <(comm -23 <(printf '%s\n' "${listed[@]}") <(apt-cache pkgnames 2>/dev/null | sort -u))
closure=$( { apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
               --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^[[:space:]<]' | sed 's/:.*//'
             dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" {print $1}'; } | sort -u)
in_closure() { grep -qx "$1" <<<"$closure"; }

# A package that would provide NAME, for the message: packages whose name holds its stem.
suggest() {
  local stem found
  stem=$(basename "$1" | sed 's/\.[a-z]*$//; s/[^A-Za-z0-9]//g' | tr 'A-Z' 'a-z')
  found=$(apt-cache search --names-only "$stem" 2>/dev/null | awk '{print $1}' | grep -E -- "-dev\$|^$stem\$" | head -3 | tr '\n' ' ')
  [ -n "$found" ] && echo "add one of: ${found% }" || echo "add the package that provides it"
}

# What to check: "KIND|NAME|WHERE USED|PATH" rows (PATH empty when it was not found).
rows=()

# --- headers ---
# Where a system header may live: the compiler's own search path, then anywhere under the
# include folders of the packages the build adds with -I (SDL2/, bullet/, imgui/ ...), and
# Emscripten's system headers for the browser build.
mapfile -t search_dirs < <(g++ -xc++ -E -v /dev/null 2>&1 | sed -n '/#include <...>/,/End of/p' | sed -n 's/^ //p')
index=$(find /usr/include /usr/share/emscripten/system/include \( -type f -o -type l \) 2>/dev/null)
declare -A first_use=() native_use=()
while IFS=: read -r file header where; do
  [ -n "${first_use[$header]:-}" ] || first_use[$header]=$file
  [ "$where" = native ] && native_use[$header]=1
done < <(find src tests bench fuzz tools -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' -o -name '*.cc' \) \
           -not -path '*/node_modules/*' -print0 | xargs -0 awk '
  FNR == 1 { d = 0 }
  /^[ \t]*#[ \t]*if/ {
    d++
    if ($0 ~ /#[ \t]*ifdef[ \t]+__EMSCRIPTEN__/ || $0 ~ /#[ \t]*if[ \t]+defined[ \t(]*__EMSCRIPTEN__/) s[d] = "web"
    else if ($0 ~ /#[ \t]*ifndef[ \t]+__EMSCRIPTEN__/ || $0 ~ /#[ \t]*if[ \t]+![ \t]*defined[ \t(]*__EMSCRIPTEN__/) s[d] = "native"
    else s[d] = ""
  }
  /^[ \t]*#[ \t]*(else|elif)/ { if (s[d] == "web") s[d] = "native"; else if (s[d] == "native") s[d] = "web" }
  /^[ \t]*#[ \t]*endif/ { if (d > 0) d-- }
  /^[ \t]*#[ \t]*include[ \t]*</ {
    h = $0; sub(/^[^<]*</, "", h); sub(/>.*/, "", h)
    w = FILENAME ~ /^src\/app\/web\//
    for (i = 1; i <= d; i++) if (s[i] == "web") w = 1
    print FILENAME ":" h ":" (w ? "web" : "native")
  }')
for header in "${!first_use[@]}"; do
  # A header of the project's own, included with <> from an include folder of ours.
  [ -e "src/$header" ] || [ -e "src/platform/$header" ] || [ -e "tests/$header" ] && continue
  if [ -n "${native_use[$header]:-}" ]; then checks native || continue; else checks web || continue; fi
  path=""
  for d in "${search_dirs[@]}"; do
    [ -e "$d/$header" ] && { path=$d/$header; break; }
  done
  [ -n "$path" ] || path=$(grep -m1 -E "/${header//./\\.}\$" <<<"$index")
  rows+=("header|$header|${first_use[$header]}|$path")
done

# --- programs ---
# Looked up where Debian puts programs, not on this machine's PATH: a program found only in
# /usr/local or a home folder would be missing on a fresh machine.
mapfile -t interpreters < <(grep -rIhoE --exclude-dir=node_modules '^#!.*' run .ci tools tests bench fuzz build-web/*.sh build-web/tests 2>/dev/null \
                            | sed -E 's|^#! *(/usr/bin/env +)?||; s| .*||; s|.*/||' | sort -u)
PROGRAMS[native]+=" ${interpreters[*]}"
for prog in $(for g in "${groups[@]}"; do printf '%s\n' ${PROGRAMS[$g]:-}; done | sort -u); do
  rows+=("program|$prog||$(PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v "$prog" 2>/dev/null)")
done

# One dpkg query for every file found: as named, at its /bin or /sbin name (dpkg records
# programs there on a merged /usr), and where its symlinks lead.
declare -A owner=()
aliases() { echo "$1"; echo "${1/#\/usr\/bin\//\/bin\/}"; echo "${1/#\/usr\/sbin\//\/sbin\/}"; readlink -f "$1"; }
mapfile -t queries < <(for r in "${rows[@]}"; do p=${r##*|}; [ -n "$p" ] && aliases "$p"; done | sort -u)
while IFS= read -r line; do
  pkg=${line%%: *} file=${line#*: }
  [ "$pkg" = "$line" ] && continue
  owner[$file]=${pkg%%,*}; owner[$file]=${owner[$file]%%:*}
done < <(dpkg-query -S "${queries[@]}" 2>/dev/null | grep -v '^diversion')

headers=0 programs=0
for r in "${rows[@]}"; do
  IFS='|' read -r kind name used path <<<"$r"
  if [ "$kind" = header ]; then what="header <$name> ($used)"; headers=$((headers + 1))
  else what="program '$name'"; programs=$((programs + 1)); fi
  if [ -z "$path" ]; then
    miss "$what is on no installed package: $(suggest "$name") to $list"
    continue
  fi
  pkg=""
  while IFS= read -r a; do [ -n "${owner[$a]:-}" ] && { pkg=${owner[$a]}; break; }; done < <(aliases "$path")
  if [ -z "$pkg" ]; then
    case $path in /usr/lib/gcc/*) continue ;; esac  # the compiler's own headers (stddef.h ...)
    miss "$what is $path, which no package owns (installed by hand?): $(suggest "$name") to $list"
  elif ! in_closure "$pkg"; then
    miss "$what comes from $pkg, which ./run does not install: add $pkg to $list"
  fi
  [ $verbose = 1 ] && echo "  $kind $name: $path ($pkg)"
done

# --- npm ---
while IFS= read -r manifest; do
  dir=$(dirname "$manifest")
  [ -f "$dir/package-lock.json" ] || miss "$manifest has no package-lock.json beside it: npm packages come only from a lockfile"
done < <(find src tests tools bench fuzz build-web/tests -name node_modules -prune -o -name package.json -print 2>/dev/null)
if grep -rnE --exclude=check_packages.sh '^[^#]*(npm (install|i)( |$)|npx )' run .ci tools build-web/*.sh 2>/dev/null; then
  miss "the lines above install npm packages outside a lockfile (use npm ci)"
fi

echo "packages (${groups[*]}): ${#listed[@]} listed, $headers system headers and $programs programs checked$([ $fail = 0 ] && echo ", all from the list" || echo "; see above")"
exit $fail
