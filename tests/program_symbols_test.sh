#!/usr/bin/env bash
# The program's own code does its I/O on plain system calls: no stdio, iostream or locale, and
# the heap only where a failure is raised. Checked on what the runtime and launch libraries ask
# the linker for.
set -euo pipefail
status=0
# C library functions the program's code may use.
allowed='^(_setjmp|longjmp|memcpy|memset|strlen|sigaction|sigaddset|sigemptyset|sigprocmask|malloc|free)$'
for library in "$@"; do
  while read -r object symbol; do
    case "$symbol" in
      _ZN6launch* | _ZN7runtime* | ExitSequence | HandleRunTimeError | StartUp | StartValues) continue ;;
      __asan_* | __ubsan_* | __sanitizer_*) continue ;;  # instrumentation of the sanitizer build
    esac
    if ! [[ $symbol =~ $allowed ]]; then
      echo "$library($object) uses $symbol"
      status=1
    elif [[ $symbol =~ ^(malloc|free)$ && $object != failure.cpp.o ]]; then
      echo "$library($object) uses the heap: $symbol"
      status=1
    fi
  done < <(nm -u "$library" | awk '/:$/ { object = substr($1, 1, length($1) - 1); next } NF { print object, $2 }')
done
exit $status
