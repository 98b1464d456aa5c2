#pragma once

// What a copy that stopped says of itself, put into words for a failure message: which program it
// was (its processor, natively or under which emulator, where it ran), how it ended, its run-time
// error report, what the report's code means and, read through addr2line from the program's debug
// information, the source line of the call that failed and of each caller. A test that meets a
// stopped copy fails with this, not with a later assertion that the stop merely set off.

#include <string.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/exit_codes.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pattern.hpp"

namespace test_support {

// The program a copy runs, and where.
struct CopyOrigin {
  std::string processor;  // the line of scripts/processors, such as "s390x"
  std::string emulator;   // the qemu-user emulator that runs it; empty where it runs natively
  std::string program;    // the program file, whose debug information addr2line reads
  std::string place;      // where it works, such as "host B"; may be empty
};

inline std::string Describe(const CopyOrigin& origin) {
  std::string text = "the " + origin.processor + " copy (" + origin.program;
  text += origin.emulator.empty() ? ", native" : ", under " + origin.emulator;
  if (!origin.place.empty()) text += ", on " + origin.place;
  return text + ")";
}

// A run-time error report: "Runtime error N at $LOCATION", the location again and the return
// addresses of the calling routines.
struct RunTimeReport {
  int code = 0;
  std::string location;
  std::vector<std::string> returns;
  std::string text;  // the report's lines as written
};

// The first report in a copy's output; nothing when it holds none.
inline std::optional<RunTimeReport> FindReport(const std::string& output) {
  const Pattern head("Runtime error ([0-9]+) at \\$([0-9A-F]{8})\n");
  const auto match = head.Search(output);
  if (!match) return std::nullopt;
  RunTimeReport report;
  report.code = std::atoi((*match)[1].c_str());
  report.location = (*match)[2];
  const auto start = output.find((*match)[0]);
  report.text = (*match)[0];
  const Pattern frame("  \\$([0-9A-F]{8})");
  std::istringstream rest(output.substr(start + (*match)[0].size()));
  bool first = true;
  for (std::string line; std::getline(rest, line);) {
    const auto address = frame.Match(line);
    if (!address) break;
    report.text += line + "\n";
    // The first frame line repeats the location.
    if (!first || (*address)[1] != report.location) report.returns.push_back((*address)[1]);
    first = false;
  }
  return report;
}

// The runtime's own codes, by what they mean.
struct CodeMeaningEntry {
  int code;
  const char* meaning;
};
inline constexpr CodeMeaningEntry kRuntimeCodes[] = {
    {runtime::kFileNotFound, "file not found (ENOENT)"},
    {runtime::kNameTooLong, "name too long (ENAMETOOLONG)"},
    {runtime::kTooManyOpenFiles, "no file handle left (ENFILE, EMFILE)"},
    {runtime::kAccessDenied, "access refused (EACCES, EEXIST, EISDIR, EROFS, ENOTEMPTY)"},
    {runtime::kInvalidHandle, "invalid handle (EBADF)"},
    {runtime::kDiskWriteError, "a write failed (EINTR, EIO, EAGAIN, ENOSPC, EPIPE)"},
    {runtime::kInvalidNumber, "not a valid whole number"},
    {runtime::kMemoryRefused, "memory refused (ENOMEM, EFAULT)"},
    {runtime::kInvalidArgument, "invalid argument (EINVAL)"},
    {runtime::kDivisionByZero, "division by zero"},
    {runtime::kFloatingPointOverflow, "floating-point overflow"},
    {runtime::kFloatingPointUnderflow, "floating-point underflow"},
    {runtime::kInvalidFloatingPointOperation, "invalid floating-point operation"},
    {runtime::kBusError, "bus error (SIGBUS)"},
    {runtime::kAccessViolation, "access violation or illegal instruction"},
};

// What a code means: the runtime's own codes by their names, the others as the Linux error number
// they are (the same number on every processor, which is this machine's numbering too).
inline std::string CodeMeaning(int code) {
  for (const auto& entry : kRuntimeCodes) {
    if (entry.code == code) return entry.meaning;
  }
  const char* name = strerrorname_np(code);
  if (name == nullptr) return "no error number of Linux";
  return std::string("Linux error ") + name + " (" + strerror(code) +
         ") of a failed file operation";
}

// What a shell command printed; empty when it could not run.
inline std::string CommandOutput(const std::string& command) {
  std::string result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) result += chunk;
    pclose(pipe);
  }
  return result;
}

// Line `number` of a file of the checkout; empty when there is none.
inline std::string SourceLine(const std::string& file, int number) {
  std::ifstream in(file);
  std::string line;
  for (int at = 1; at <= number && std::getline(in, line); ++at) {
    if (at < number) continue;
    const auto start = line.find_first_not_of(' ');
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

// Where an address lies in the sources, with the routines inlined there, innermost first: one
// "routine at file:line: `text`" a line. A return address is looked up one byte before it, in
// the call instruction, rather than in what follows the call.
inline std::string SourceAt(const std::string& program, const std::string& address,
                            bool returnAddress) {
  char looked[17];
  std::snprintf(looked, sizeof looked, "%lx",
                std::strtoul(address.c_str(), nullptr, 16) - (returnAddress ? 1 : 0));
  const std::string lines =
      CommandOutput("addr2line -f -i -C -e '" + program + "' 0x" + looked + " 2>&1");
  const std::string checkout = std::string(LAUNCH_LIMITER_SOURCE_NAME) + "/";
  const Pattern place("(.*):([0-9]+)(?: \\(discriminator [0-9]+\\))?");
  std::istringstream in(lines);
  std::string text;
  for (std::string routine, where; std::getline(in, routine) && std::getline(in, where);) {
    std::string file = where;
    std::string code;
    if (const auto found = place.Match(where)) {
      file = (*found)[1];
      if (file.starts_with(checkout)) file = file.substr(checkout.size());
      code = SourceLine(std::string(LAUNCH_LIMITER_SOURCE_DIR) + "/" + file,
                        std::atoi((*found)[2].c_str()));
      file += ":" + (*found)[2];
    }
    text += "    " + routine + " at " + file + (code.empty() ? "" : ": `" + code + "`") + "\n";
  }
  return text.empty() ? "    (addr2line found nothing)\n" : text;
}

// The end of a long output.
inline std::string LastBytes(const std::string& output, std::size_t count = 400) {
  return output.size() <= count ? output : "..." + output.substr(output.size() - count);
}

// Everything a copy says of itself: its origin and pid, whether it runs or how it ended, and a
// report it wrote, read back to the call that failed; else the end of its output.
inline std::string DiagnoseCopy(ChildProcess& copy, const CopyOrigin& origin) {
  std::string text = Describe(origin) + ", pid " + std::to_string(copy.pid());
  const auto ending = copy.Running() ? std::nullopt : copy.Wait(std::chrono::milliseconds(0));
  if (!ending) {
    text += ", still running";
  } else if (ending->exited) {
    text += ", ended with exit status " + std::to_string(ending->exitStatus);
  } else {
    text += std::string(", ended by signal ") + sigabbrev_np(ending->signal);
  }
  const std::string output = copy.Output();
  const auto report = FindReport(output);
  if (!report) return text + "; its output ends:\n" + LastBytes(output) + "\n";
  text += ", with the report\n" + report->text;
  text += "code " + std::to_string(report->code) + ": " + CodeMeaning(report->code) + "\n";
  // A failed operation is located by the return address of the call that stops the copy (which
  // may be a routine's last instruction); a fault signal by the instruction that faulted.
  const bool fault = report->code == runtime::kDivisionByZero ||
                     (report->code >= runtime::kFloatingPointOverflow &&
                      report->code <= runtime::kInvalidFloatingPointOperation) ||
                     report->code == runtime::kBusError ||
                     report->code == runtime::kAccessViolation;
  text += "  the failed call, at $" + report->location + ":\n" +
          SourceAt(origin.program, report->location, !fault);
  for (const auto& address : report->returns) {
    text += "  called from $" + address + ":\n" + SourceAt(origin.program, address, true);
  }
  const auto before = output.substr(0, output.find(report->text));
  if (before.empty()) return text + "  no output before the report\n";
  return text + "  its output before the report ends:\n" + LastBytes(before, 200) + "\n";
}

}  // namespace test_support
