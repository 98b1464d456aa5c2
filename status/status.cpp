#include "status/status.hpp"

#include "runtime/process.hpp"
#include "runtime/standard_files.hpp"
#include "status/copies.hpp"
#include "status/directory.hpp"
#include "status/facts.hpp"
#include "status/lines.hpp"
#include "status/other_paths.hpp"
#include "status/process_namespace.hpp"
#include "status/verdict.hpp"

namespace status {

void WriteStatus() {
  // On the stack, as every record of --status is: the launch never maps or touches them.
  Facts facts{};
  // The locks are looked at before the copies are searched and again after. A lock held by the
  // same file at both looks was held all the while the copies were searched, so a copy that
  // held it would have been seen; a lock taken or handed on in between could belong to a copy
  // that started or ended unseen, and the verdict then cannot call it stale.
  LookAtLocks(facts);
  LookAtFileSystem(facts);
  LookForOtherPaths(facts);
  WeighOwners(facts);
  LookAtProcessNamespace(facts);
  FindCopies(facts);
  LookAtLocks(facts);
  // The owners ruled processes out only if they are still the locks' makers (a lock that changed
  // hands is in doubt anyway).
  WeighOwners(facts);
  if (facts.owners.premise != OwnersFact::Holds) facts.copies.ruledOutByOwner = 0;
  NameTheWaits(facts);
  LookAtNumberFiles(facts);
  const Verdict verdict = Judge(facts);
  ReleaseLocks(facts);
  WriteStatusLines(runtime::StandardOutput, facts, verdict);
  if (verdict.exitStatus != 0) runtime::StopProcess(verdict.exitStatus);
}

}  // namespace status
