# 64-bit POWER, little-endian, Linux with Debian's cross compiler (g++-powerpc64le-linux-gnu). The
# programs run on this machine under qemu-user (qemu-ppc64le).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(powerpc64le-linux-gnu)

# No flag for the backtrace: every routine's frame starts with the back chain that the stack
# update writes, and the compiler's traceback table after each routine says whether it keeps its
# return address in its caller's frame (docs/processors.md).

# Optimised for size: with its fixed four-byte instructions the program would not fit in 32 KiB at
# -O2 here (CMakeLists.txt adds -Os to the program's own code).
set(LAUNCH_LIMITER_OPTIMIZE_FOR_SIZE ON)
