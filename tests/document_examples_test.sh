#!/usr/bin/env bash
# The examples of the documents run as they stand: the shell blocks of the README's "Using it"
# section, and the manual page's EXAMPLES as one session (a block that begins with "$ " shows a
# session's output and is not run). Each runs in a fresh scratch directory, where
# build/launch-limiter and launch-limiter on PATH are the program under test, with a deadline,
# and everything it started is killed at the end.
#
# The first copy that an example starts is held back until another copy holds the main lock, or
# for at most 2 s: an example that starts its second copy before the first holds the main lock
# then hangs every time, instead of in some runs only.
#
# EXAMPLE_DEADLINE (seconds, default 120) bounds each example.
# usage: document_examples_test.sh PROGRAM
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:?usage: document_examples_test.sh PROGRAM}")
deadline=${EXAMPLE_DEADLINE:-120}
scratch=$(mktemp -d)
failed=0

# Every process of the session that ran an example: whatever groups its jobs make, all stay in it.
kill_session() {
  local sid=$1 pid
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    # The fields after the command's closing parenthesis: state, ppid, pgrp, session.
    read -r _ _ _ session _ < <(sed 's/.*) //' "$stat" 2>/dev/null) || continue
    [[ $session == "$sid" ]] && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}
trap 'rm -rf "$scratch"' EXIT

# The shell blocks of a Markdown section (a "## " heading up to the next one), each ended by a
# line holding only "#--".
readme_blocks() {
  awk -v section="$1" '
    /^## / { inside = ($0 == "## " section) }
    inside && /^```sh$/ { block = 1; next }
    block && /^```$/ { block = 0; print "#--"; next }
    block { print }
  ' "$root/README.md"
}

# The no-fill blocks of the manual page's EXAMPLES section, as shell text, but those that show a
# session's output ("$ " first).
manual_examples() {
  awk '
    /^\.SH / { inside = ($0 == ".SH EXAMPLES") }
    inside && /^\.nf$/ { block = 1; first = 1; text = ""; next }
    inside && /^\.fi$/ { if (!shown) printf "%s", text; block = 0; shown = 0; next }
    block {
      if (first && /^\$ /) shown = 1
      first = 0
      gsub(/\\-/, "-"); gsub(/\\e/, "\\")
      text = text $0 "\n"
    }
  ' "$root/docs/launch-limiter.1"
}

# Runs one example's text with bash in a directory of its own; fails unless it ends in time
# with status 0 and its output matches the pattern (if any).
run_example() {
  local name=$1 text=$2 expected=$3
  local world="$scratch/$name"
  mkdir -p "$world/build" "$world/bin" "$world/tmp"
  # The program under test under both names, the first copy held back (see above).
  cat >"$world/bin/launch-limiter" <<EOF
#!/usr/bin/env bash
if mkdir "$world/first-started" 2>/dev/null; then
  for _ in \$(seq 200); do [[ -e base.mutex ]] && break; sleep 0.01; done
fi
exec "$program" "\$@"
EOF
  chmod +x "$world/bin/launch-limiter"
  ln -s ../bin/launch-limiter "$world/build/launch-limiter"
  # The shell leads a session of its own, whose id it notes first.
  printf 'echo $$ >%q\n%s\n' "$world/session" "$text" >"$world/example.sh"
  (cd "$world" && TMPDIR=$world/tmp PATH=$world/bin:$PATH \
    exec setsid -w bash "$world/example.sh" >"$world/output" 2>&1 </dev/null) &
  local runner=$! status=0
  local until=$((SECONDS + deadline))
  while kill -0 "$runner" 2>/dev/null && ((SECONDS < until)); do sleep 0.05; done
  if kill -0 "$runner" 2>/dev/null; then
    echo "$name: still running after ${deadline} s; its output:" >&2
    status=timeout
  fi
  [[ -s $world/session ]] && kill_session "$(cat "$world/session")"
  if [[ $status == timeout ]]; then
    { wait "$runner" || true; } 2>/dev/null
  else
    wait "$runner" || status=$?
  fi
  local leftover
  leftover=$(find "$world/tmp" -mindepth 1 -maxdepth 1 | wc -l)
  if [[ $status != 0 ]] || { [[ -n $expected ]] && ! grep -Eq "$expected" "$world/output"; }; then
    echo "$name: status $status, expected output /$expected/; the example:" >&2
    cat "$world/example.sh" >&2
    echo "its output:" >&2
    head -c 4000 "$world/output" >&2
    failed=1
  else
    echo "$name: ran as written (status 0, $leftover scratch directories made)"
  fi
}

# The build above is in the checkout: the README's example starts there.
readme=$(readme_blocks "Using it")
[[ $(grep -c '^#--$' <<<"$readme") -ge 2 ]] || { echo "no examples in the README" >&2; exit 1; }
# Each block on its own, in a fresh directory.
index=0
block=""
while IFS= read -r line; do
  if [[ $line == "#--" ]]; then
    index=$((index + 1))
    run_example "readme-$index" "$block" ""
    block=""
  else
    block+="$line"$'\n'
  fi
done <<<"$readme"
grep -q 'first copy: status 0' "$scratch/readme-1/output" ||
  { echo "readme-1: the first copy did not end with status 0" >&2; failed=1; }

manual=$(manual_examples)
[[ -n $manual ]] || { echo "no examples in the manual page" >&2; exit 1; }
run_example manual "$manual" "^first job$"
exit "$failed"
