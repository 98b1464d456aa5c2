# 32-bit Arm Linux, soft-float (Debian armel: ARMv5TE, no floating-point registers), with
# Debian's cross compiler (g++-arm-linux-gnueabi). The programs run on this machine under
# qemu-user (qemu-arm). The platform folder is runtime/platform/arm/, shared with armhf.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
# The folder's first line in scripts/processors is armhf's: this build takes armel's line.
set(LAUNCH_LIMITER_DEBIAN_ARCHITECTURE armel)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(arm-linux-gnueabi)

include(${CMAKE_CURRENT_LIST_DIR}/arm-code.cmake)
