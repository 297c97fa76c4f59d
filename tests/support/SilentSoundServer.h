#pragma once

// A sound server that is there and does not serve: it accepts every connection on its socket,
// then never answers (a hung server), or hangs up at once (one that is going away).

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace varmintix::testing {

class SilentSoundServer {
public:
    enum class Answer { Never, HangUp };

    explicit SilentSoundServer(Answer answer = Answer::Never) {
        char folder[] = "/tmp/varmintix-silent-XXXXXX";
        if (!::mkdtemp(folder))
            throw std::runtime_error("no folder for the silent server");
        folder_ = folder;
        path_ = folder_ + "/native";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error("the silent server cannot listen on " + path_);
        acceptor_ = std::thread([this, answer] {
            for (;;) {
                const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    return; // shut down
                if (answer == Answer::HangUp)
                    ::close(client);
                else
                    clients_.push_back(client);
                ++accepted_;
            }
        });
    }
    ~SilentSoundServer() {
        ::shutdown(listener_, SHUT_RDWR); // ends the accept
        acceptor_.join();
        ::close(listener_);
        for (const int client : clients_)
            ::close(client);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    // What PULSE_SERVER says to reach it.
    std::string Address() const { return "unix:" + path_; }
    int Accepted() const { return accepted_; }

private:
    std::string folder_;
    std::string path_;
    int listener_ = -1;
    std::vector<int> clients_; // the acceptor's alone until it has ended
    std::atomic<int> accepted_ = 0;
    std::thread acceptor_;
};

} // namespace varmintix::testing
