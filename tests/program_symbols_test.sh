#!/usr/bin/env bash
# The program is its own runtime. Checked on two kinds of file given as arguments:
# - a library (.a): what the runtime and feature libraries ask the linker for is only the memory
#   routines that the compiler emits calls to; no stdio, iostream, locale, heap or setjmp;
# - a program: linked on the runtime alone, it carries no symbol of the C or C++ library (start-up,
#   allocator, stdio, setjmp, signal wrappers, errno, exit handlers, unwinder, stack protector)
#   and no global constructors.
set -euo pipefail
status=0

check_library() {
  local library=$1
  # What the compiler emits calls to, which the runtime's platform layer gives itself.
  local allowed='^(memcpy|memmove|memset|memcmp|strlen)$'
  while read -r object symbol; do
    case "$symbol" in
      _ZN6launch* | _ZN6status* | _ZN5about* | _ZN7runtime* | ExitSequence | HandleRunTimeError | StartUp | StartValues) continue ;;
      SaveResumePoint | ResumeAt | EnterHandleRunTimeError | RestoreAfterSignal) continue ;;
      SystemCallRecordingSuccess | SystemCallReturned | SuccessRecorded) continue ;;
      __asan_* | __ubsan_* | __sanitizer_*) continue ;;  # instrumentation of the sanitizer build
    esac
    if ! [[ $symbol =~ $allowed ]]; then
      echo "$library($object) uses $symbol"
      status=1
    fi
  done < <(nm -u "$library" | awk '/:$/ { object = substr($1, 1, length($1) - 1); next } NF { print object, $2 }')
}

check_program() {
  local program=$1
  local foreign='^(__libc_.*|_IO_.*|_dl_.*|_nl_.*|__gconv.*|malloc|free|calloc|realloc|printf|fprintf|puts|write|read|open|close|syscall|_?setjmp|__sigsetjmp|_?longjmp|siglongjmp|sigaction|__sigaction|sigprocmask|sigemptyset|sigaddset|__errno_location|errno|environ|abort|exit|_exit|atexit|__cxa_.*|__gxx_.*|_Unwind_.*|__stack_chk_fail|__stack_chk_guard|_init|_fini|__tls_get_addr|_ZSt.*|_ZNSt.*)$'
  while read -r symbol; do
    if [[ $symbol =~ $foreign ]]; then
      echo "$program carries $symbol"
      status=1
    fi
  done < <(nm --format=just-symbols "$program")
  # Sections of start-up and exit code that only the C library would run, and thread-local data.
  while read -r section size; do
    if ((16#$size != 0)); then
      echo "$program has a non-empty $section"
      status=1
    fi
  done < <(readelf -W -S "$program" | awk '{ sub(/^ *\[ *[0-9]+\] */, ""); print $1, $5 }' |
    grep -E '^\.(init_array|fini_array|preinit_array|ctors|dtors|init|fini|tbss|tdata) ' || true)
  # The headers are read whole first: an early `grep -q` could end readelf by SIGPIPE, and under
  # pipefail that would read as "static".
  if grep -q -e INTERP -e DYNAMIC <<<"$(readelf -W -l "$program")"; then
    echo "$program is not linked statically"
    status=1
  fi
}

for file in "$@"; do
  case "$file" in
    *.a) check_library "$file" ;;
    *) check_program "$file" ;;
  esac
done
exit $status
