#pragma once

// The Linux error numbers that the system-call wrappers give, whatever the processor. Most
// processors number their errors as Linux does, but some number many of them otherwise (MIPS:
// ELOOP is 90, EDQUOT 1133), and the codes of failures and the numbers --status prints are part
// of the program's interface that copies on other processors sharing a directory read too: the
// same failure has to give the same number. The native numbers come from this processor's own
// <errno.h>; where they all equal Linux's, the translation folds away at compile time.

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace runtime {

struct ErrorNumberPair {
  std::uint16_t native;  // this processor's number (MIPS's EDQUOT needs more than 8 bits)
  std::uint8_t onLinux;
  const char* name;  // for the probe program, which holds the table to the host's
};

// Every error name of Linux, with its Linux number; aliases (EDEADLOCK) after the name they
// stand for.
inline constexpr ErrorNumberPair kLinuxErrorNumbers[] = {
    {EPERM, 1, "EPERM"},
    {ENOENT, 2, "ENOENT"},
    {ESRCH, 3, "ESRCH"},
    {EINTR, 4, "EINTR"},
    {EIO, 5, "EIO"},
    {ENXIO, 6, "ENXIO"},
    {E2BIG, 7, "E2BIG"},
    {ENOEXEC, 8, "ENOEXEC"},
    {EBADF, 9, "EBADF"},
    {ECHILD, 10, "ECHILD"},
    {EAGAIN, 11, "EAGAIN"},
    {ENOMEM, 12, "ENOMEM"},
    {EACCES, 13, "EACCES"},
    {EFAULT, 14, "EFAULT"},
    {ENOTBLK, 15, "ENOTBLK"},
    {EBUSY, 16, "EBUSY"},
    {EEXIST, 17, "EEXIST"},
    {EXDEV, 18, "EXDEV"},
    {ENODEV, 19, "ENODEV"},
    {ENOTDIR, 20, "ENOTDIR"},
    {EISDIR, 21, "EISDIR"},
    {EINVAL, 22, "EINVAL"},
    {ENFILE, 23, "ENFILE"},
    {EMFILE, 24, "EMFILE"},
    {ENOTTY, 25, "ENOTTY"},
    {ETXTBSY, 26, "ETXTBSY"},
    {EFBIG, 27, "EFBIG"},
    {ENOSPC, 28, "ENOSPC"},
    {ESPIPE, 29, "ESPIPE"},
    {EROFS, 30, "EROFS"},
    {EMLINK, 31, "EMLINK"},
    {EPIPE, 32, "EPIPE"},
    {EDOM, 33, "EDOM"},
    {ERANGE, 34, "ERANGE"},
    {EDEADLK, 35, "EDEADLK"},
    {ENAMETOOLONG, 36, "ENAMETOOLONG"},
    {ENOLCK, 37, "ENOLCK"},
    {ENOSYS, 38, "ENOSYS"},
    {ENOTEMPTY, 39, "ENOTEMPTY"},
    {ELOOP, 40, "ELOOP"},
    {ENOMSG, 42, "ENOMSG"},
    {EIDRM, 43, "EIDRM"},
    {ECHRNG, 44, "ECHRNG"},
    {EL2NSYNC, 45, "EL2NSYNC"},
    {EL3HLT, 46, "EL3HLT"},
    {EL3RST, 47, "EL3RST"},
    {ELNRNG, 48, "ELNRNG"},
    {EUNATCH, 49, "EUNATCH"},
    {ENOCSI, 50, "ENOCSI"},
    {EL2HLT, 51, "EL2HLT"},
    {EBADE, 52, "EBADE"},
    {EBADR, 53, "EBADR"},
    {EXFULL, 54, "EXFULL"},
    {ENOANO, 55, "ENOANO"},
    {EBADRQC, 56, "EBADRQC"},
    {EBADSLT, 57, "EBADSLT"},
    {EDEADLOCK, 35, "EDEADLOCK"},
    {EBFONT, 59, "EBFONT"},
    {ENOSTR, 60, "ENOSTR"},
    {ENODATA, 61, "ENODATA"},
    {ETIME, 62, "ETIME"},
    {ENOSR, 63, "ENOSR"},
    {ENONET, 64, "ENONET"},
    {ENOPKG, 65, "ENOPKG"},
    {EREMOTE, 66, "EREMOTE"},
    {ENOLINK, 67, "ENOLINK"},
    {EADV, 68, "EADV"},
    {ESRMNT, 69, "ESRMNT"},
    {ECOMM, 70, "ECOMM"},
    {EPROTO, 71, "EPROTO"},
    {EMULTIHOP, 72, "EMULTIHOP"},
    {EDOTDOT, 73, "EDOTDOT"},
    {EBADMSG, 74, "EBADMSG"},
    {EOVERFLOW, 75, "EOVERFLOW"},
    {ENOTUNIQ, 76, "ENOTUNIQ"},
    {EBADFD, 77, "EBADFD"},
    {EREMCHG, 78, "EREMCHG"},
    {ELIBACC, 79, "ELIBACC"},
    {ELIBBAD, 80, "ELIBBAD"},
    {ELIBSCN, 81, "ELIBSCN"},
    {ELIBMAX, 82, "ELIBMAX"},
    {ELIBEXEC, 83, "ELIBEXEC"},
    {EILSEQ, 84, "EILSEQ"},
    {ERESTART, 85, "ERESTART"},
    {ESTRPIPE, 86, "ESTRPIPE"},
    {EUSERS, 87, "EUSERS"},
    {ENOTSOCK, 88, "ENOTSOCK"},
    {EDESTADDRREQ, 89, "EDESTADDRREQ"},
    {EMSGSIZE, 90, "EMSGSIZE"},
    {EPROTOTYPE, 91, "EPROTOTYPE"},
    {ENOPROTOOPT, 92, "ENOPROTOOPT"},
    {EPROTONOSUPPORT, 93, "EPROTONOSUPPORT"},
    {ESOCKTNOSUPPORT, 94, "ESOCKTNOSUPPORT"},
    {EOPNOTSUPP, 95, "EOPNOTSUPP"},
    {EPFNOSUPPORT, 96, "EPFNOSUPPORT"},
    {EAFNOSUPPORT, 97, "EAFNOSUPPORT"},
    {EADDRINUSE, 98, "EADDRINUSE"},
    {EADDRNOTAVAIL, 99, "EADDRNOTAVAIL"},
    {ENETDOWN, 100, "ENETDOWN"},
    {ENETUNREACH, 101, "ENETUNREACH"},
    {ENETRESET, 102, "ENETRESET"},
    {ECONNABORTED, 103, "ECONNABORTED"},
    {ECONNRESET, 104, "ECONNRESET"},
    {ENOBUFS, 105, "ENOBUFS"},
    {EISCONN, 106, "EISCONN"},
    {ENOTCONN, 107, "ENOTCONN"},
    {ESHUTDOWN, 108, "ESHUTDOWN"},
    {ETOOMANYREFS, 109, "ETOOMANYREFS"},
    {ETIMEDOUT, 110, "ETIMEDOUT"},
    {ECONNREFUSED, 111, "ECONNREFUSED"},
    {EHOSTDOWN, 112, "EHOSTDOWN"},
    {EHOSTUNREACH, 113, "EHOSTUNREACH"},
    {EALREADY, 114, "EALREADY"},
    {EINPROGRESS, 115, "EINPROGRESS"},
    {ESTALE, 116, "ESTALE"},
    {EUCLEAN, 117, "EUCLEAN"},
    {ENOTNAM, 118, "ENOTNAM"},
    {ENAVAIL, 119, "ENAVAIL"},
    {EISNAM, 120, "EISNAM"},
    {EREMOTEIO, 121, "EREMOTEIO"},
    {EDQUOT, 122, "EDQUOT"},
    {ENOMEDIUM, 123, "ENOMEDIUM"},
    {EMEDIUMTYPE, 124, "EMEDIUMTYPE"},
    {ECANCELED, 125, "ECANCELED"},
    {ENOKEY, 126, "ENOKEY"},
    {EKEYEXPIRED, 127, "EKEYEXPIRED"},
    {EKEYREVOKED, 128, "EKEYREVOKED"},
    {EKEYREJECTED, 129, "EKEYREJECTED"},
    {EOWNERDEAD, 130, "EOWNERDEAD"},
    {ENOTRECOVERABLE, 131, "ENOTRECOVERABLE"},
    {ERFKILL, 132, "ERFKILL"},
    {EHWPOISON, 133, "EHWPOISON"},
};

// The Linux number of a native one given by name: one table for the translation and for the
// names that the callers of the wrappers compare with.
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
