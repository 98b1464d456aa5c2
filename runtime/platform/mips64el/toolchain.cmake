# Position-dependent code: the compiler's default is the shared-library calling convention
# (-mabicalls with calls through t9 and the global offset table), which a static program at a
# fixed address does not need. -msym32: every symbol lies below 2 GiB (the program is linked at
# 0x400000), so an address takes two instructions to load instead of six. Integer division keeps
# the compiler's check for a zero divisor, which traps into SIGFPE as on x86.
# The backtrace finds a frame's record from the one instruction that makes the frame
# (processor_layout.hpp): a frame that grows at run time would make another, so the build refuses
# alloca and arrays of run-time size.
set(processor_flags "-mno-abicalls -fno-pic -msym32 -Werror=vla -Werror=alloca")
set(processor_assembler_flags "-mno-abicalls -fno-pic -msym32")
# The C library's start files are shared-library code: the compiler checks build a library
# instead of linking a program against them.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The linker's default places a 64-bit MIPS program at 0x120000000, above 4 GiB, and enters it at
# __start: here it lies at 0x400000, as on x86-64, so that code addresses fit 8 hex digits, and
# enters at the runtime's _start.
set(processor_link_flags "-Wl,-Ttext-segment=0x400000 -Wl,--entry=_start")
# Optimised for size: with its fixed four-byte instructions the program would not fit at -O2
# (CMakeLists.txt adds -Os to the program's own code).
set(LAUNCH_LIMITER_OPTIMIZE_FOR_SIZE ON)
