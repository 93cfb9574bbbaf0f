#!/usr/bin/env bash
# Fetches the source of OpenAL Soft 1.19.1 (Debian 12's version of the library) into .deps/, for
# the build to compile with fewer voices made up front (cmake/OpenAlSoft.cmake). Safe to run
# again: a tarball with the right checksum is kept. Without it the build links the system's
# OpenAL Soft, which works the same and takes about 8 MB more at run time.
#
# The source comes through apt, from the machine's own Debian sources and keyring (apt checks
# the signed index), and is checked against the checksum below; a private apt state reads them
# and changes nothing else on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${GS_DEPS_DIR:-$ROOT/.deps}
VERSION=1:1.19.1-2
TARBALL=openal-soft_1.19.1.orig.tar.gz
SHA256=9f3536ab2bb7781dbafabc6a61e0b34b17edd16bd6c2eaf2ae71bc63078f98c7

have() { [ -f "$DEPS/$TARBALL" ] && echo "$SHA256  $DEPS/$TARBALL" | sha256sum -c --status; }
if have; then exit 0; fi

mkdir -p "$DEPS"
apt_dir="$DEPS/apt-src"
rm -rf "$apt_dir"
mkdir -p "$apt_dir"/{lists/partial,archives/partial,etc/preferences.d,etc/apt.conf.d}
: >"$apt_dir/status"
# The machine's package sources, as source-package sources.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/etc/debian.sources"
fi
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/etc/sources.list"
else
  : >"$apt_dir/etc/sources.list"
fi
apt_opts=(
  -o Dir::State="$apt_dir" -o Dir::State::status="$apt_dir/status"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o Dir::Cache::Archives="$apt_dir/archives"
  -o Dir::Etc::SourceParts="$apt_dir/etc" -o Dir::Etc::SourceList="$apt_dir/etc/sources.list"
  -o Dir::Etc::Preferences="$apt_dir/etc/preferences" -o Dir::Etc::PreferencesParts="$apt_dir/etc/preferences.d"
  -o Dir::Etc::Parts="$apt_dir/etc/apt.conf.d" -o Debug::NoLocking=1 -o APT::Sandbox::User=root
)
if ! apt-get "${apt_opts[@]}" -q update >"$apt_dir/log" 2>&1 ||
  ! (cd "$DEPS" && apt-get "${apt_opts[@]}" -q source --download-only "openal-soft=$VERSION" >>"$apt_dir/log" 2>&1); then
  echo "fetch-openal: could not fetch the OpenAL Soft source (see $apt_dir/log); the system's library will be used" >&2
  exit 0
fi
if ! have; then
  echo "fetch-openal: $TARBALL does not match its checksum; removed, the system's library will be used" >&2
  rm -f "$DEPS/$TARBALL"
  exit 0
fi
rm -rf "$apt_dir"
echo "fetch-openal: $DEPS/$TARBALL"
