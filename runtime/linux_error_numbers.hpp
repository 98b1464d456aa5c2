#pragma once

// The Linux error numbers that the codes of failures name, whatever the processor. Most
// processors number their errors as Linux does, but some number many of them otherwise (MIPS:
// ELOOP is 90, EDQUOT 1133), and a code is part of the program's interface that copies on other
// processors sharing a directory read too: the same failure has to give the same code. The native
// numbers come from this processor's own <errno.h>; where they all equal Linux's, the
// translation folds away at compile time.

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace runtime {

struct ErrorNumberPair {
  std::uint16_t native;  // this processor's number (MIPS's EDQUOT needs more than 8 bits)
  std::uint8_t onLinux;
};

// Every error name of Linux, with its Linux number; aliases (EDEADLOCK) after the name they
// stand for.
inline constexpr ErrorNumberPair kLinuxErrorNumbers[] = {
    {EPERM, 1},
    {ENOENT, 2},
    {ESRCH, 3},
    {EINTR, 4},
    {EIO, 5},
    {ENXIO, 6},
    {E2BIG, 7},
    {ENOEXEC, 8},
    {EBADF, 9},
    {ECHILD, 10},
    {EAGAIN, 11},
    {ENOMEM, 12},
    {EACCES, 13},
    {EFAULT, 14},
    {ENOTBLK, 15},
    {EBUSY, 16},
    {EEXIST, 17},
    {EXDEV, 18},
    {ENODEV, 19},
    {ENOTDIR, 20},
    {EISDIR, 21},
    {EINVAL, 22},
    {ENFILE, 23},
    {EMFILE, 24},
    {ENOTTY, 25},
    {ETXTBSY, 26},
    {EFBIG, 27},
    {ENOSPC, 28},
    {ESPIPE, 29},
    {EROFS, 30},
    {EMLINK, 31},
    {EPIPE, 32},
    {EDOM, 33},
    {ERANGE, 34},
    {EDEADLK, 35},
    {ENAMETOOLONG, 36},
    {ENOLCK, 37},
    {ENOSYS, 38},
    {ENOTEMPTY, 39},
    {ELOOP, 40},
    {ENOMSG, 42},
    {EIDRM, 43},
    {ECHRNG, 44},
    {EL2NSYNC, 45},
    {EL3HLT, 46},
    {EL3RST, 47},
    {ELNRNG, 48},
    {EUNATCH, 49},
    {ENOCSI, 50},
    {EL2HLT, 51},
    {EBADE, 52},
    {EBADR, 53},
    {EXFULL, 54},
    {ENOANO, 55},
    {EBADRQC, 56},
    {EBADSLT, 57},
    {EDEADLOCK, 35},
    {EBFONT, 59},
    {ENOSTR, 60},
    {ENODATA, 61},
    {ETIME, 62},
    {ENOSR, 63},
    {ENONET, 64},
    {ENOPKG, 65},
    {EREMOTE, 66},
    {ENOLINK, 67},
    {EADV, 68},
    {ESRMNT, 69},
    {ECOMM, 70},
    {EPROTO, 71},
    {EMULTIHOP, 72},
    {EDOTDOT, 73},
    {EBADMSG, 74},
    {EOVERFLOW, 75},
    {ENOTUNIQ, 76},
    {EBADFD, 77},
    {EREMCHG, 78},
    {ELIBACC, 79},
    {ELIBBAD, 80},
    {ELIBSCN, 81},
    {ELIBMAX, 82},
    {ELIBEXEC, 83},
    {EILSEQ, 84},
    {ERESTART, 85},
    {ESTRPIPE, 86},
    {EUSERS, 87},
    {ENOTSOCK, 88},
    {EDESTADDRREQ, 89},
    {EMSGSIZE, 90},
    {EPROTOTYPE, 91},
    {ENOPROTOOPT, 92},
    {EPROTONOSUPPORT, 93},
    {ESOCKTNOSUPPORT, 94},
    {EOPNOTSUPP, 95},
    {EPFNOSUPPORT, 96},
    {EAFNOSUPPORT, 97},
    {EADDRINUSE, 98},
    {EADDRNOTAVAIL, 99},
    {ENETDOWN, 100},
    {ENETUNREACH, 101},
    {ENETRESET, 102},
    {ECONNABORTED, 103},
    {ECONNRESET, 104},
    {ENOBUFS, 105},
    {EISCONN, 106},
    {ENOTCONN, 107},
    {ESHUTDOWN, 108},
    {ETOOMANYREFS, 109},
    {ETIMEDOUT, 110},
    {ECONNREFUSED, 111},
    {EHOSTDOWN, 112},
    {EHOSTUNREACH, 113},
    {EALREADY, 114},
    {EINPROGRESS, 115},
    {ESTALE, 116},
    {EUCLEAN, 117},
    {ENOTNAM, 118},
    {ENAVAIL, 119},
    {EISNAM, 120},
    {EREMOTEIO, 121},
    {EDQUOT, 122},
    {ENOMEDIUM, 123},
    {EMEDIUMTYPE, 124},
    {ECANCELED, 125},
    {ENOKEY, 126},
    {EKEYEXPIRED, 127},
    {EKEYREVOKED, 128},
    {EKEYREJECTED, 129},
    {EOWNERDEAD, 130},
    {ENOTRECOVERABLE, 131},
    {ERFKILL, 132},
    {EHWPOISON, 133},
};

// The Linux number of a native one given by name: one table for the translation and for the
// names that MapOsError sorts by.
constexpr int LinuxNumberOf(int native) {
  for (const ErrorNumberPair& pair : kLinuxErrorNumbers) {
    if (pair.native == native) return pair.onLinux;
  }
  return native;
}

// Only the numbers that differ are kept for the translation at run time, in two arrays of their
// own sizes: the program has to stay small on every processor.
inline constexpr std::size_t kDifferingNumbers = [] {
  std::size_t count = 0;
  for (const ErrorNumberPair& pair : kLinuxErrorNumbers) {
    if (pair.native != pair.onLinux) ++count;
  }
  return count;
}();

inline constexpr bool kNativeNumbersAreLinux = kDifferingNumbers == 0;

struct DifferingNumbers {
  // At least one entry: an array may not be empty.
  std::uint16_t native[kDifferingNumbers + kNativeNumbersAreLinux];
  std::uint8_t onLinux[kDifferingNumbers + kNativeNumbersAreLinux];
};

inline constexpr DifferingNumbers kDiffering = [] {
  DifferingNumbers differing{};
  std::size_t at = 0;
  for (const ErrorNumberPair& pair : kLinuxErrorNumbers) {
    if (pair.native == pair.onLinux) continue;
    differing.native[at] = pair.native;
    differing.onLinux[at] = pair.onLinux;
    ++at;
  }
  return differing;
}();

// A number the table does not know, or that Linux gives the same error, stays as it is.
inline int LinuxErrorNumber(int native) {
  if constexpr (kNativeNumbersAreLinux) {
    return native;
  } else {
    for (std::size_t at = 0; at < kDifferingNumbers; ++at) {
      if (kDiffering.native[at] == native) return kDiffering.onLinux[at];
    }
    return native;
  }
}

}  // namespace runtime
