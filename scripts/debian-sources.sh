#!/usr/bin/env bash
# C and C++ libraries a build compiles itself from their Debian source packages, fetched with
# `apt-get source` through a private sources list (a deb-src line of the registry this machine
# already uses) and unpacked into DIR/<name>/: pugixml and zlib for the browser build (emscripten
# brings neither), freetype, harfbuzz and pugixml for the phone library (linked in statically).
# Usage: scripts/debian-sources.sh DIR PACKAGE... Does nothing for a library already there.
set -euo pipefail
dir=${1:?usage: scripts/debian-sources.sh DIR PACKAGE...}
shift
packages=("$@")
[ ${#packages[@]} -gt 0 ] || { echo "usage: scripts/debian-sources.sh DIR PACKAGE..." >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

need=()
for p in "${packages[@]}"; do [ -f "$dir/$p/.unpacked" ] || need+=("$p"); done
[ ${#need[@]} -eq 0 ] && exit 0

# The archive and suite of the machine's own Debian lines.
uri=""; suite=""
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  read -r uri suite < <(awk '$1 == "deb" && $2 !~ /^\[/ {print $2, $3; exit}' /etc/apt/sources.list) || true
fi
uri=${uri:-http://deb.debian.org/debian}
suite=${suite:-$(. /etc/os-release && echo "$VERSION_CODENAME")}

apt_dir="$dir/.apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""; [ -f "$keyring" ] && signed="[signed-by=$keyring] "
echo "deb-src $signed$uri $suite main" > "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
mkdir -p "$apt_dir/cache/archives/partial"
if [ ! -f "$apt_dir/updated" ]; then
  echo "sources: reading the source index of $uri $suite"
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/updated"
fi
for p in "${need[@]}"; do
  work="$dir/.get-$p"
  rm -rf "$work" "$dir/$p"
  mkdir -p "$work"
  echo "sources: apt-get source $p"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$p" >/dev/null)
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$src" ] || { echo "sources: apt-get source $p unpacked nothing" >&2; exit 1; }
  mv "$src" "$dir/$p"
  rm -rf "$work"
  touch "$dir/$p/.unpacked"
done
