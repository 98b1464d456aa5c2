#!/usr/bin/env bash
# The emulator that a line of scripts/processors names runs that line's program, also where this
# machine runs the program itself (an i386 one on most x86-64 machines): a wrong emulator would
# otherwise wait unseen for the first machine that needs it. The line is the one the tests run
# against (LAUNCH_LIMITER_PROCESSOR_UNDER_TEST; x86-64 without it, whose line names none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${LAUNCH_LIMITER_PROCESSOR_UNDER_TEST:-x86-64}
read -r program emulator < <("$root/scripts/read-processors" --where "name=$name" program emulator)
if [[ $emulator == - ]]; then
  echo "the $name line names no emulator"
  exit 77
fi
version=$("$emulator" "$root/$program" --version)
expected="launch-limiter $(sed -n 's/^project(launch-limiter VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [[ $version != "$expected" ]]; then
  echo "$emulator $program --version printed \"$version\", not \"$expected\"" >&2
  exit 1
fi
