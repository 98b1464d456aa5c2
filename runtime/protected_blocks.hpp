#pragma once

// The two forms of protected block. A block's resume point has to be saved in the frame of
// the routine that holds it (a failure resumes there), and a routine that saves one cannot be
// inlined; so the blocks are statement brackets, in the manner of try/except:
//
//   CatchAllBlock {
//     guarded statements
//   } OnFailure {
//     handler statements: run in place of the guarded ones when any failure reaches the block
//   } EndCatchAllBlock;
//
//   for (;;) {
//     CleanupBlock {
//       guarded statements; `break` leaves the enclosing loop through the cleanup
//     } WithCleanup {
//       cleanup statements: run once on every way out, failures included
//     } EndCleanupBlock;
//   }
//
// The guarded statements of a catch-all block and both parts of its handler must not jump out
// of the block (no return, break or goto); a cleanup block is left only as described.
//
// A failure resumes the routine at its saved resume point, as longjmp would: a local variable of
// the routine that the guarded part changed has an undefined value in the handler or cleanup,
// and after the block, unless it is declared volatile (or lives outside the routine's frame).

#include "runtime/failure.hpp"

#define CatchAllBlock                                      \
  {                                                        \
    ::runtime::ProtectedBlock guardedPart_;                \
    if (SaveResumePoint(&guardedPart_.resumePoint) == 0) { \
      ::runtime::EnterBlock(guardedPart_);                 \
      {
#define OnFailure                                           \
  }                                                         \
  ::runtime::LeaveBlock();                                  \
  }                                                         \
  else {                                                    \
    /* Removed first, so that the handler's own failures */ \
    /* go to the next-outer block. */                       \
    ::runtime::LeaveBlock();                                \
    ::runtime::ProtectedBlock handlerPart_;                 \
    if (SaveResumePoint(&handlerPart_.resumePoint) == 0) {  \
      ::runtime::EnterHandler(handlerPart_);                \
      {
#define EndCatchAllBlock                 \
  }                                      \
  ::runtime::LeaveBlock();               \
  ::runtime::DiscardHandledFailure();    \
  }                                      \
  else {                                 \
    ::runtime::LeaveBlock();             \
    ::runtime::DiscardReplacedFailure(); \
    ::runtime::Reraise();                \
  }                                      \
  }                                      \
  }                                      \
  do {                                   \
  } while (false)

#define CleanupBlock                                        \
  {                                                         \
    ::runtime::ProtectedBlock cleanupGuard_;                \
    cleanupGuard_.wayOut = ::runtime::WayOut::LeftLoop;     \
    if (SaveResumePoint(&cleanupGuard_.resumePoint) == 0) { \
      ::runtime::EnterBlock(cleanupGuard_);                 \
      do {
#define WithCleanup                                    \
  cleanupGuard_.wayOut = ::runtime::WayOut::Completed; \
  }                                                    \
  while (false)                                        \
    ;                                                  \
  }                                                    \
  else {                                               \
    cleanupGuard_.wayOut = ::runtime::WayOut::Failed;  \
  }                                                    \
  ::runtime::LeaveBlock();                             \
  {
#define EndCleanupBlock                                                        \
  }                                                                            \
  if (cleanupGuard_.wayOut == ::runtime::WayOut::Failed) ::runtime::Reraise(); \
  if (cleanupGuard_.wayOut == ::runtime::WayOut::LeftLoop) break;              \
  }                                                                            \
  do {                                                                         \
  } while (false)
