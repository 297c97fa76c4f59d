/*
 * Runs a function in a forked child and brings its text back through a pipe. RunInChild changes
 * the child's ids first when a user is given and the process is root; the child then writes its
 * text in one go and exits, with code 2 after an exception. The parent reads to end of file, then
 * reaps the child and judges its exit status.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <exception>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace varmintix::testing {

namespace {

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

std::optional<UserIds> UnprivilegedUser() {
    const passwd* entry = ::getpwnam("nobody");
    if (!entry)
        return std::nullopt;
    return UserIds{entry->pw_uid, entry->pw_gid};
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

ChildOutcome RunInChild(const std::function<std::string()>& body, std::optional<UserIds> user) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, "pipe failed"};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {false, "fork failed"};
    }
    if (pid == 0) {
        ::close(fds[0]);
        int code = 0;
        std::string output;
        try {
            // Groups, then gid, then uid: once setuid has given up root, the other two calls would
            // be refused.
            if (user && RunningAsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
                 ::setuid(user->uid) != 0))
                throw std::runtime_error("could not become the unprivileged user");
            output = body();
        } catch (const std::exception& error) {
            output = error.what();
            code = 2;
        }
        WriteAll(fds[1], output);
        ::close(fds[1]);
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string output;
    char chunk[4096];
    // Reading comes before waitpid, because a child with more output than the pipe holds blocks
    // until someone reads.
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(chunk, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal fails WIFEXITED, so it counts as failed whatever it wrote.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, output};
}

} // namespace varmintix::testing
