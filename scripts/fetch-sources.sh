#!/usr/bin/env bash
# Fetches into .deps/ the source of the libraries the build compiles itself rather than linking
# the system's copy, each Debian 12's own version of it:
#   - OpenAL Soft 1.19.1, compiled with fewer voices made up front (cmake/OpenAlSoft.cmake);
#   - libcurl 7.88.1 with Debian's fixes, compiled with http and https only (cmake/Curl.cmake).
# Safe to run again: a file with the right checksum is kept. A library whose source is missing
# is linked from the system instead, which works the same and takes more memory at run time.
#
# The sources come through apt, from the machine's own Debian sources and keyring (apt checks
# the signed index), and each file is checked against its checksum below; a private apt state
# reads them and changes nothing else on the machine. When Debian replaces a version, its files
# leave the index: bump the version and the checksums here and in the cmake/ file together.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${GS_DEPS_DIR:-$ROOT/.deps}

# package=version, then each file the build reads with its SHA-256.
SOURCES=(
  "openal-soft=1:1.19.1-2
   openal-soft_1.19.1.orig.tar.gz 9f3536ab2bb7781dbafabc6a61e0b34b17edd16bd6c2eaf2ae71bc63078f98c7"
  "curl=7.88.1-10+deb12u15
   curl_7.88.1.orig.tar.gz cdb38b72e36bc5d33d5b8810f8018ece1baa29a8f215b4495e495ded82bbf3c7
   curl_7.88.1-10+deb12u15.debian.tar.xz 961b78bc48492c5693e4decb352ddd176f343260a8956f48b2887874048ef23b"
)

have() { # FILE SHA256 [FILE SHA256...]: every file present with its checksum
  while [ $# -gt 0 ]; do
    [ -f "$DEPS/$1" ] && echo "$2  $DEPS/$1" | sha256sum -c --status || return 1
    shift 2
  done
}

missing=()
for s in "${SOURCES[@]}"; do
  # shellcheck disable=SC2086
  set -- $s
  shift
  have "$@" || missing+=("$s")
done
[ ${#missing[@]} -gt 0 ] || exit 0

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
if ! apt-get "${apt_opts[@]}" -q update >"$apt_dir/log" 2>&1; then
  echo "fetch-sources: could not read the package sources (see $apt_dir/log); the system's libraries will be used" >&2
  exit 0
fi
failed=0
for s in "${missing[@]}"; do
  # shellcheck disable=SC2086
  set -- $s
  package=$1
  shift
  if ! (cd "$DEPS" && apt-get "${apt_opts[@]}" -q source --download-only "$package" >>"$apt_dir/log" 2>&1); then
    echo "fetch-sources: could not fetch the source of $package (see $apt_dir/log); the system's library will be used" >&2
    failed=1
    continue
  fi
  if ! have "$@"; then
    echo "fetch-sources: the source of $package does not match its checksums; removed, the system's library will be used" >&2
    while [ $# -gt 0 ]; do rm -f "${DEPS:?}/$1"; shift 2; done
    failed=1
    continue
  fi
  while [ $# -gt 0 ]; do echo "fetch-sources: $DEPS/$1"; shift 2; done
done
[ $failed -eq 1 ] || rm -rf "$apt_dir"
