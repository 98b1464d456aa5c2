#pragma once

namespace runtime {

// Installs FaultSignalHandler for SIGFPE, SIGSEGV, SIGBUS and SIGILL, in this order. No other
// signal is touched: interrupt, terminate and hang-up keep what the parent gave.
void InstallFaultHandlers();

// Turns a processor fault into a run-time error: on return from the handler the thread goes on
// in HandleRunTimeError with the fault's code, the faulting instruction's address and the frame
// current at the fault. The faulting instruction is never resumed. A fault while the backtrace
// of an error is being taken only ends that walk.
void FaultSignalHandler(int signal, void* information, void* context);

}  // namespace runtime
