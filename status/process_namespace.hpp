#pragma once

// Which processes --status can see at all: /proc lists only the processes of the look's own
// process namespace and of those below it. Only in the system's initial namespace is that every
// process; in any other (a container, `unshare --pid`), a copy working in the same directory
// from outside the namespace is out of sight.

#include <string_view>

#include "status/facts.hpp"

namespace status {

// The environment variable, and its one value, by which whoever runs --status in a namespace of
// its own states that no copy works in this directory from outside it (a container whose
// directories no other namespace reaches): the look then takes what it sees as everything.
inline constexpr char kNamespaceVariable[] = "LAUNCH_LIMITER_STATUS_NAMESPACE";
inline constexpr char kWholeNamespace[] = "whole";
inline constexpr std::string_view kWholeNamespaceSetting = "LAUNCH_LIMITER_STATUS_NAMESPACE=whole";

void LookAtProcessNamespace(Facts& facts);

}  // namespace status
