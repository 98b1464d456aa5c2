# 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The programs run on
# this machine under qemu-user (qemu-aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(aarch64-linux-gnu)

# Frame records in routines that call nothing too: the backtrace of a fault starts there.
set(CMAKE_C_FLAGS_INIT -mno-omit-leaf-frame-pointer)
set(CMAKE_CXX_FLAGS_INIT -mno-omit-leaf-frame-pointer)
