#!/usr/bin/env bash
# Upstream's build and installation stand without debian/: from a copy of the sources without it,
# the build and `cmake --install` under DESTDIR and another prefix give the program, its manual
# page, the users' documents and the examples, and nothing else (no Debian copyright, changelog
# or lintian overrides). The installed program runs a launch in a copy of the installed demo
# directory, and the installed systemd unit passes systemd-analyze verify (where it is installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The sources as a release holds them, less debian/: no build directory (one with a CMake cache,
# whatever its name: build-*, obj-*, an RPM build's redhat-linux-build) nor what builds left.
mkdir "$scratch/source"
tar -C "$root" --exclude-tag-all=CMakeCache.txt --exclude=./debian --exclude=./.git \
  --exclude=./packages --exclude=./Testing --exclude='./build-*' -cf - . | tar -C "$scratch/source" -xf -
cmake -S "$scratch/source" -B "$scratch/build" -DLAUNCH_LIMITER_TESTS=OFF >"$scratch/log" 2>&1 &&
  cmake --build "$scratch/build" -j 2 >>"$scratch/log" 2>&1 ||
  { cat "$scratch/log" >&2; echo "FAIL: the build without debian/" >&2; exit 1; }
DESTDIR=$scratch/root cmake --install "$scratch/build" --prefix /usr/local >>"$scratch/log" 2>&1 ||
  { cat "$scratch/log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

docs=usr/local/share/doc/launch-limiter
expected=(usr/local/bin/launch-limiter usr/local/share/man/man1/launch-limiter.1.gz
  $docs/NEWS $docs/README.md $docs/across-machines.md $docs/processors.md $docs/performance.md
  $docs/examples/demo/cnt.dat $docs/examples/launch-limiter@.service)
(cd "$scratch/root" && find . ! -type d -printf '%P\n' | LC_ALL=C sort) >"$scratch/installed"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$scratch/expected"
diff -u --label expected --label installed "$scratch/expected" "$scratch/installed" ||
  { echo "FAIL: cmake --install gives other files" >&2; exit 1; }

program=$scratch/root/usr/local/bin/launch-limiter
cp -r "$scratch/root/$docs/examples/demo" "$scratch/demo"
(cd "$scratch/demo" && "$program" >output) || { echo "FAIL: the installed program in the demo directory" >&2; exit 1; }
[ "$(cat "$scratch/demo/cur.dat")" = 1 ] || { echo "FAIL: the demo directory's count after a launch" >&2; exit 1; }

if ! command -v systemd-analyze >/dev/null; then
  echo "skipped: the systemd unit (no systemd-analyze)"
  exit 0
fi
# The unit as installed, with the installed program and an existing directory in it.
mkdir "$scratch/units" "$scratch/directory"
sed -e "s|/usr/bin/launch-limiter|$program|" -e "s|/var/lib/launch-limiter|$scratch/directory|" \
  "$scratch/root/$docs/examples/launch-limiter@.service" >"$scratch/units/launch-limiter@.service"
(cd "$scratch/units" && SYSTEMD_LOG_LEVEL=notice systemd-analyze verify --man=no \
  launch-limiter@1.service) || { echo "FAIL: systemd-analyze verify finds faults in the unit" >&2; exit 1; }
echo "installation checked"
