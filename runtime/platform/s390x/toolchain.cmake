# The back chain in every frame (-mbackchain), which the frame walk follows
# (processor_layout.hpp); built for size, to stay within the program's limit.
set(processor_flags -mbackchain)
set(LAUNCH_LIMITER_OPTIMIZE_FOR_SIZE ON)
