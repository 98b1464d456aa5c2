# Built for size: with fixed four-byte instructions the program at -O2 is some 1 to 3 KiB larger.
set(LAUNCH_LIMITER_OPTIMIZE_FOR_SIZE ON)
