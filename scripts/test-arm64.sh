#!/usr/bin/env bash
# Cross-compiles the game and its tests for aarch64 Linux and runs the whole headless suite under
# user-mode emulation. Phones are ARM: plain char is unsigned there, loads may trap on odd
# alignment and the compiler fuses a*b+c into one rounding. This run is where such faults show.
#
#   BUILD_DIR   build folder            (default: build-arm64)
#   SYSROOT     arm64 libraries folder  (default: build-arm64-sysroot)
#   JOBS        parallel compile jobs   (default: nproc)
#   CI=true     treats warnings as errors
#   Extra arguments go to ctest (for example -R test_core).
#
# The arm64 libraries are Debian's own arm64 packages, but they are unpacked into a folder of
# their own rather than installed with dpkg's multiarch: a system-wide arm64 -dev package must be
# the very version of its native twin, so a later native upgrade or install could be refused, or
# could remove the native -dev packages the desktop build needs. The private apt state below
# reads the machine's Debian sources and keyring and changes nothing else on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build-arm64}
SYSROOT=${SYSROOT:-$ROOT/build-arm64-sysroot}
JOBS=${JOBS:-$(nproc)}
started=$(date +%s)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The host side: the cross compiler, the emulator and the tools the native build also uses.
host_packages=(g++-aarch64-linux-gnu gcc-aarch64-linux-gnu qemu-user cmake ninja-build pkg-config python3
  libharfbuzz-bin fonts-noto-core fonts-noto-ui-core fonts-noto-cjk)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test-arm64: installing ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The target side: the libraries scripts/setup.sh installs for the desktop, as arm64 packages,
# plus what the tests need at run time (Mesa's software renderer, the fonts).
arm64_packages=(
  libc6-dev libstdc++-12-dev
  libgtest-dev libgmock-dev
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 libgbm1
  libopenal-dev
  libbullet-dev librecast-dev
  libsqlite3-dev
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libicu-dev
)
stamp="$SYSROOT/.packages"
wanted="${arm64_packages[*]}"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "test-arm64: unpacking arm64 packages into $SYSROOT"
  apt_dir="$SYSROOT.apt"
  rm -rf "$SYSROOT" "$apt_dir"
  mkdir -p "$apt_dir"/{lists/partial,archives/partial,etc/preferences.d,etc/apt.conf.d} "$SYSROOT"
  : >"$apt_dir/status"
  cp /etc/apt/sources.list.d/debian.sources "$apt_dir/etc/" 2>/dev/null ||
    cp /etc/apt/sources.list "$apt_dir/etc/sources.list"
  apt_opts=(
    -o APT::Architecture=arm64 -o APT::Architectures::=arm64
    -o Dir::State="$apt_dir" -o Dir::State::status="$apt_dir/status"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o Dir::Cache::Archives="$apt_dir/archives"
    -o Dir::Etc::SourceParts="$apt_dir/etc" -o Dir::Etc::SourceList="$apt_dir/etc/sources.list"
    -o Dir::Etc::Preferences="$apt_dir/etc/preferences" -o Dir::Etc::PreferencesParts="$apt_dir/etc/preferences.d"
    -o Dir::Etc::Parts="$apt_dir/etc/apt.conf.d" -o Debug::NoLocking=1
    -o APT::Install-Recommends=false -o APT::Sandbox::User=root
  )
  apt-get "${apt_opts[@]}" -q update
  apt-get "${apt_opts[@]}" -q -y --download-only install "${arm64_packages[@]}"
  for deb in "$apt_dir"/archives/*.deb; do dpkg-deb -x "$deb" "$SYSROOT"; done
  # The C library's headers are the cross compiler's own (libc6-dev-arm64-cross, searched before
  # the sysroot). Debian updates the arm64 libc6-dev sooner than that package, and a library's
  # pkg-config include path (SDL2's -I/usr/include) would put the newer top-level headers in
  # front of the older bits/ headers: keep one set, the compiler's.
  for deb in "$apt_dir"/archives/libc6-dev_*.deb; do
    dpkg-deb -c "$deb" | awk '{print $6}' | grep '^\./usr/include/.*[^/]$' | (cd "$SYSROOT" && xargs rm -f)
  done
  # Debian merges /lib into /usr/lib on a real system; the packages still name both.
  for d in lib lib64; do
    if [ -d "$SYSROOT/$d" ] && [ ! -L "$SYSROOT/$d" ]; then
      mkdir -p "$SYSROOT/usr/$d"
      cp -a "$SYSROOT/$d/." "$SYSROOT/usr/$d/"
      rm -rf "${SYSROOT:?}/$d"
    fi
    [ -e "$SYSROOT/$d" ] || ln -s "usr/$d" "$SYSROOT/$d"
  done
  # Absolute links (libfoo.so -> /lib/aarch64-linux-gnu/libfoo.so.1) would point at the host.
  find "$SYSROOT" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$SYSROOT$target")" "$link"
  done
  echo "$wanted" >"$stamp"
fi

# The sources of the sound library and of libcurl, cross-built by the game's build like the
# desktop ones.
bash scripts/fetch-sources.sh

qemu=$(command -v qemu-aarch64)
mkdir -p "$BUILD_DIR"
toolchain="$(cd "$BUILD_DIR" && pwd)/aarch64-toolchain.cmake"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "$SYSROOT")
set(CMAKE_FIND_ROOT_PATH "$SYSROOT")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR "$qemu;-L;$SYSROOT")
EOF
export PKG_CONFIG_SYSROOT_DIR="$SYSROOT"
export PKG_CONFIG_LIBDIR="$SYSROOT/usr/lib/aarch64-linux-gnu/pkgconfig:$SYSROOT/usr/share/pkgconfig"

# The emulated programs' libraries (libEGL, Mesa's drivers) come from the sysroot; the build
# runs some of them too (the sound generator, the level pictures).
export QEMU_LD_PREFIX="$SYSROOT"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export LIBGL_DRIVERS_PATH="$SYSROOT/usr/lib/aarch64-linux-gnu/dri"
export __EGL_VENDOR_LIBRARY_DIRS="$SYSROOT/usr/share/glvnd/egl_vendor.d"

# The desktop build's optimisation without its debug information, which would take gigabytes of
# disk for binaries that are only run, never debugged, here.
opts=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGS_BUILD_BENCH=OFF
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
if [ "${CI:-}" = "true" ]; then opts+=(-DGS_WERROR=ON); fi
BUILD_DIR=$BUILD_DIR JOBS=$JOBS bash scripts/build.sh "${opts[@]}"
built=$(date +%s)

status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 1800 "$@" || status=$?
ended=$(date +%s)
echo "test-arm64: build $((built - started)) s, tests $((ended - built)) s, total $((ended - started)) s"
exit $status
