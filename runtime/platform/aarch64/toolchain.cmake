# Frame records in routines that call nothing too: the backtrace of a fault starts there.
set(processor_flags -mno-omit-leaf-frame-pointer)
