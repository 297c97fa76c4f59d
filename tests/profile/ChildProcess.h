#pragma once

// Runs a piece of a test in a forked child, so that it can lose privileges, limits or its
// life without touching the test process.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace varmintix::testing {

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// User "nobody", when the system has one.
std::optional<UserIds> UnprivilegedUser();
bool RunningAsRoot();

struct ChildOutcome {
    bool exitedNormally = false; // body returned; otherwise it threw or the child died
    std::string output;          // what body returned, or the exception's message
};

// Forks; the child becomes `user` (when given and we are root), runs body and hands back what
// it returned, then ends without returning into the test.
ChildOutcome RunInChild(const std::function<std::string()>& body,
                        std::optional<UserIds> user = std::nullopt);

} // namespace varmintix::testing
