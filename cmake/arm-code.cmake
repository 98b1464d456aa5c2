# What both 32-bit Arm toolchains (armhf, armel) add: ARM code rather than the compiler's default
# Thumb, since in ARM code GCC keeps one frame record at a fixed place (the caller's fp at fp - 4,
# the return address at fp) and leaves r7, the system-call number's register, free; and no
# unwind tables, whose entries would pull libgcc's unwinder into a program that never unwinds.
set(arm_code_flags "-marm -fno-unwind-tables -fno-asynchronous-unwind-tables")
set(CMAKE_C_FLAGS_INIT "${arm_code_flags}")
set(CMAKE_CXX_FLAGS_INIT "${arm_code_flags}")
set(CMAKE_ASM_FLAGS_INIT -marm)
