# ARM code, not Thumb (README.md beside this file says why), and no unwind tables: their entries
# would pull libgcc's unwinder into a program that never unwinds. armhf and armel alike.
set(processor_flags "-marm -fno-unwind-tables -fno-asynchronous-unwind-tables")
set(processor_assembler_flags -marm)
