#!/usr/bin/env bash
# What the readers of scripts/processors produce, held to it:
# - scripts/read-processors, for each exit status it documents (0 with the lines, 1 when no line
#   matches, 2 for a column the list does not have or no column at all), with its exact output;
# - the -tests preset of every other line runs as many process-level tests as the release preset
#   does: a preset that lost its label, in the generator and the presets file alike, runs a
#   handful of them and passes presets_test.
#
#   processor_list_test.sh BUILD-DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: processor_list_test.sh BUILD-DIR}
read=$root/scripts/read-processors
failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# The list's first two lines, to compare the reader's output with.
mapfile -t lines < <(awk '!/^[[:space:]]*(#|$)/ && seen++ < 3 {print $1, $3}' "$root/scripts/processors")
first="${lines[1]}" second="${lines[2]}"
first_name=${first%% *}

#      expected status | expected output (first lines) | arguments
cases=(
  "0|$first
$second|name preset"
  "0|${first#* }|--where name=$first_name preset"
  "1||--where name=no-such-processor preset"
  "1||--where name=$first_name --where preset=no-such-preset name"
  "2||no-such-column"
  "2||--where no-such-column=x name"
  "2||"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -d '' status expected arguments <<<"$case" || true
  arguments=${arguments%$'\n'}
  set +e
  # shellcheck disable=SC2086 # the arguments are words
  output=$("$read" $arguments 2>/dev/null)
  got=$?
  set -e
  ((got == status)) || fail "read-processors $arguments: status $got, not $status"
  [[ $output == "$expected"* ]] || fail "read-processors $arguments printed \"$output\", not \"$expected...\""
  if ((status != 0)) && [[ -n $output ]]; then fail "read-processors $arguments printed \"$output\" on standard output"; fi
done

# The process-level tests of each preset, as ctest lists them in this build without running them
# (LAUNCH_LIMITER_TESTS_LISTED_ONLY: another processor's programs need not be built for that).
# The presets name the checkout's build directory: a build elsewhere (a package's obj-*) has no
# presets to count by, and the test command's release build counts them.
if [[ $(realpath -m "$build") != $(realpath -m "$root/build") ]]; then
  echo "the presets' counts not checked: $build is not the presets' build directory"
  exit "$failed"
fi
count() {
  (cd "$root" && LAUNCH_LIMITER_TESTS_LISTED_ONLY=1 ctest --preset "$1" -N -L '^process_level$') |
    sed -n 's/^Total Tests: //p'
}
release=$(count release)
((release > 0)) || fail "the release preset runs no process-level test"
while read -r preset; do
  [[ $preset == release ]] && continue
  tests=$(count "$preset-tests")
  ((tests == release)) || fail "$preset-tests runs $tests process-level tests, release $release"
done < <("$read" preset)
exit "$failed"
