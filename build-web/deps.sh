#!/usr/bin/env bash
# Builds the libraries the WebAssembly build links (SQLite, Bullet, SDL2, Dear ImGui) from
# Debian's source packages with Emscripten, once, into build-web/deps/. apt runs with a private
# configuration under build-web/apt/ (its own sources list, state and cache), never the system's.
#   build-web/deps.sh            builds what is missing; JOBS=N sets the parallelism
set -euo pipefail
cd "$(dirname "$0")"
WEB=$(pwd)
DEPS=$WEB/deps
SRC=$WEB/deps/src
PREFIX=$WEB/deps/prefix
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$SRC" "$PREFIX"

# --- the private apt configuration: Debian's own archive, the same mirror as the system's ---
APT=$WEB/apt
apt_setup() {
  mkdir -p "$APT"/{etc/sources.list.d,etc/preferences.d,state/lists/partial,cache/archives/partial}
  local mirror suite
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  cat >"$APT/etc/sources.list.d/debian-src.sources" <<SRC
Types: deb-src
URIs: $mirror
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  : >"$APT/etc/sources.list"
  APT_OPTS=(-o "Dir::Etc=$APT/etc" -o "Dir::Etc::sourcelist=$APT/etc/sources.list"
            -o "Dir::Etc::sourceparts=$APT/etc/sources.list.d" -o "Dir::Etc::parts=/etc/apt/apt.conf.d"
            -o "Dir::Etc::preferencesparts=$APT/etc/preferences.d" -o "Dir::Etc::trusted=/etc/apt/trusted.gpg"
            -o "Dir::Etc::trustedparts=/etc/apt/trusted.gpg.d" -o "Dir::State=$APT/state"
            -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$APT/cache"
            -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
  if [ ! -f "$APT/state/updated" ]; then
    apt-get "${APT_OPTS[@]}" update -q >&2
    touch "$APT/state/updated"
  fi
}

# Unpacks source package $1 into $SRC/$1 (once); prints the directory.
fetch() {
  local pkg=$1
  if [ ! -d "$SRC/$pkg" ]; then
    apt_setup
    local tmp=$SRC/.get-$pkg
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get "${APT_OPTS[@]}" source -q --download-only "$pkg" >&2 \
       && dpkg-source -x ./*.dsc unpacked >&2)
    mv "$tmp/unpacked" "$SRC/$pkg"
    rm -rf "$tmp"
  fi
  echo "$SRC/$pkg"
}

done_mark() { [ -f "$DEPS/.done-$1" ]; }
mark() { touch "$DEPS/.done-$1"; }

cmake_dep() {  # cmake_dep NAME SOURCE-DIR [cmake options...]
  local name=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$DEPS/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" >/dev/null
  cmake --build "$DEPS/build-$name" -j "$JOBS" >/dev/null
  cmake --install "$DEPS/build-$name" >/dev/null
}

# SQLite: the amalgamation in Debian's source, one file; no threads, no extension loading.
if ! done_mark sqlite; then
  echo "web deps: sqlite3"
  dir=$(fetch sqlite3)
  if [ ! -f "$dir/sqlite3.c" ]; then
    (cd "$dir" && mkdir -p bld && cd bld && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
    cp "$dir/bld/sqlite3.c" "$dir/bld/sqlite3.h" "$dir/"
  fi
  mkdir -p "$PREFIX/include" "$PREFIX/lib" "$DEPS/build-sqlite"
  emcc -O2 -c "$dir/sqlite3.c" -o "$DEPS/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build-sqlite/sqlite3.o"
  cp "$dir/sqlite3.h" "$PREFIX/include/"
  mark sqlite
fi

# Bullet: only the collision, dynamics and math libraries the engine links.
if ! done_mark bullet; then
  echo "web deps: bullet"
  dir=$(fetch bullet)
  cmake_dep bullet "$dir" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF \
    -DUSE_DOUBLE_PRECISION=OFF
  mark bullet
fi

# SDL2: video (WebGL), events, audio (Web Audio), timers, touch and gamepads; nothing else.
if ! done_mark sdl2; then
  echo "web deps: sdl2"
  dir=$(fetch libsdl2)
  cmake_dep sdl2 "$dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_FILESYSTEM=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_AUDIO=ON -DSDL_VIDEO=ON -DSDL_RENDER=OFF -DSDL_TIMERS=ON -DSDL_CPUINFO=ON -DSDL_ATOMIC=ON \
    -DSDL_EVENTS=ON -DSDL_LOADSO=OFF
  mark sdl2
fi

# Dear ImGui: the core and the SDL2 + OpenGL 3 backends, built here with the SDL2 above.
if ! done_mark imgui; then
  echo "web deps: imgui"
  dir=$(fetch imgui)
  mkdir -p "$DEPS/build-imgui" "$PREFIX/include/imgui"
  objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    [ -f "$dir/$f.cpp" ] || continue
    o="$DEPS/build-imgui/$(basename "$f").o"
    em++ -O2 -std=c++17 -c "$dir/$f.cpp" -o "$o" -I"$dir" -I"$PREFIX/include/SDL2" -DIMGUI_IMPL_OPENGL_ES3 &
    objs+=("$o")
  done
  wait
  emar rcs "$PREFIX/lib/libimgui.a" "${objs[@]}"
  cp "$dir"/*.h "$PREFIX/include/imgui/"
  mkdir -p "$PREFIX/include/imgui/backends" && cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3*.h "$PREFIX/include/imgui/backends/"
  mark imgui
fi
# Header-only pieces come from the installed -dev packages.
for h in nlohmann tweeny stb; do
  [ -d "/usr/include/$h" ] || { echo "web deps: /usr/include/$h is missing (install its -dev package)" >&2; exit 1; }
  rm -rf "$PREFIX/include/$h" && cp -a "/usr/include/$h" "$PREFIX/include/$h"  # -a keeps their times: no rebuild
done
for h in tiny_gltf.h; do
  [ -f "/usr/include/$h" ] || { echo "web deps: /usr/include/$h is missing (install its -dev package)" >&2; exit 1; }
  cp -a "/usr/include/$h" "$PREFIX/include/"
done
# stb's image reading and writing and its font rasteriser, compiled once (Debian's libstb
# is the same three implementations).
if ! done_mark stb; then
  echo "web deps: stb"
  mkdir -p "$DEPS/build-stb"
  printf '%s\n' '#define STB_IMAGE_IMPLEMENTATION' '#include <stb_image.h>' \
    '#define STB_IMAGE_WRITE_IMPLEMENTATION' '#include <stb_image_write.h>' \
    '#define STB_TRUETYPE_IMPLEMENTATION' '#include <stb_truetype.h>' >"$DEPS/build-stb/stb.c"
  emcc -O2 -c "$DEPS/build-stb/stb.c" -o "$DEPS/build-stb/stb.o" -I"$PREFIX/include/stb"
  emar rcs "$PREFIX/lib/libstb.a" "$DEPS/build-stb/stb.o"
  mark stb
fi
echo "web deps: ready in $PREFIX"
