# 64-bit Arm Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The programs run on
# this machine under qemu-user (qemu-aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_ASM_COMPILER aarch64-linux-gnu-gcc)

set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Frame records in routines that call nothing too: the backtrace of a fault starts there.
set(CMAKE_C_FLAGS_INIT -mno-omit-leaf-frame-pointer)
set(CMAKE_CXX_FLAGS_INIT -mno-omit-leaf-frame-pointer)
