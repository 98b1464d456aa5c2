# 64-bit RISC-V Linux with Debian's cross compiler (g++-riscv64-linux-gnu). The programs run on
# this machine under qemu-user (qemu-riscv64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(riscv64-linux-gnu)
