# IBM Z, 64-bit (big-endian), with Debian's cross compiler (g++-s390x-linux-gnu). The programs run
# on this machine under qemu-user (qemu-s390x).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(s390x-linux-gnu)

# The back chain carries the backtrace here: every frame area keeps its caller's at 0, and the
# return address lies in the caller's area at 112 (runtime/platform/s390x/processor_layout.hpp).
set(CMAKE_C_FLAGS_INIT -mbackchain)
set(CMAKE_CXX_FLAGS_INIT -mbackchain)

# Optimised for size: the program would pass 32 KiB at -O2 here (CMakeLists.txt adds -Os to the
# program's own code).
set(LAUNCH_LIMITER_OPTIMIZE_FOR_SIZE ON)
