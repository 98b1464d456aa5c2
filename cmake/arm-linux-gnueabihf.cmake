# 32-bit Arm Linux, hard-float (Debian armhf: ARMv7-A with VFPv3-D16), with Debian's cross
# compiler (g++-arm-linux-gnueabihf). The programs run on this machine under qemu-user
# (qemu-arm). The platform folder is runtime/platform/arm/, shared with armel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

include(${CMAKE_CURRENT_LIST_DIR}/compilers.cmake)
use_compilers(arm-linux-gnueabihf)

include(${CMAKE_CURRENT_LIST_DIR}/arm-code.cmake)
