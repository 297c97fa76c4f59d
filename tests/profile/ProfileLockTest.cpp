// The lock a save holds beside the profile, held by real processes: a live copy's lock shuts
// others out until it lets go, and one left by a copy that died is broken, also in a folder
// whose name Qt cannot hold.

#include "ProfileLock.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace varmintix {
namespace {

using namespace std::chrono_literals;
using testing::ProfileFolder;

bool Exists(const NativePath& path) {
    struct stat status {};
    return ::lstat(path.Native(), &status) == 0;
}

// A copy of the game in the middle of a save: a child process holding the profile's lock
// until it is told to go on, then writing `saved` as the whole file, if given, and letting go
// (or dying holding the lock).
class SavingCopy {
public:
    enum class End { LetsGo, Dies };

    SavingCopy(const NativePath& profile, End end, const QByteArray& saved = {}) {
        if (::pipe(held_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(held_[0]);
            ::close(go_[1]);
            // _exit runs no destructor: a copy that dies keeps its lock file.
            std::optional<ProfileLock> lock;
            lock.emplace(profile, 10s);
            const char answer = lock->Held() ? 'y' : 'n';
            (void)::write(held_[1], &answer, 1);
            char go = 0;
            while (::read(go_[0], &go, 1) < 0 && errno == EINTR) {
            }
            if (!saved.isEmpty()) {
                // Late, so that a save that does not wait for the lock reads the file first.
                std::this_thread::sleep_for(50ms);
                ReplaceFileBytes(profile, saved);
            }
            if (end == End::LetsGo)
                lock.reset();
            ::_exit(0);
        }
        ::close(held_[1]);
        ::close(go_[0]);
    }
    ~SavingCopy() { Finish(); }
    SavingCopy(const SavingCopy&) = delete;
    SavingCopy& operator=(const SavingCopy&) = delete;

    // Whether the child got the lock, once it has tried.
    bool Holds() {
        char answer = 0;
        while (::read(held_[0], &answer, 1) < 0 && errno == EINTR) {
        }
        return answer == 'y';
    }
    // Tells it to go on, without waiting.
    void GoOn() {
        if (go_[1] >= 0)
            ::close(go_[1]);
        go_[1] = -1;
    }
    // Lets it end as it was made to, and waits for its end.
    void Finish() {
        if (pid_ <= 0)
            return;
        GoOn();
        ::close(held_[0]);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int held_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

class ProfileLockIn : public ::testing::TestWithParam<QByteArray> {
protected:
    void SetUp() override {
        const NativePath folder = NativePath(temporary_.Folder()).Child(GetParam());
        ASSERT_EQ(::mkdir(folder.Native(), 0755), 0);
        profile_ = folder.Child("varmintix.ini");
    }
    ProfileFolder temporary_;
    NativePath profile_;
};

TEST_P(ProfileLockIn, ShutsOutOthersWhileALiveCopyHoldsIt) {
    SavingCopy other(profile_, SavingCopy::End::LetsGo);
    ASSERT_TRUE(other.Holds());
    EXPECT_FALSE(ProfileLock(profile_, 300ms).Held()) << "two copies held the lock at once";
    other.Finish();
    EXPECT_TRUE(ProfileLock(profile_, 10s).Held()) << "let go, and still not to be had";
}

// The other copy is told to finish its save as this one begins: this one waits for it, reads
// what it wrote, and changes that.
TEST_P(ProfileLockIn, MakesASaveWaitForAnotherCopysSaveAndKeepWhatItWrote) {
    ReplaceFileBytes(profile_, "[DogOptions]\n6=3\n");
    SavingCopy other(profile_, SavingCopy::End::LetsGo, "[DogOptions]\n6=3\n[Other]\nsaved=1\n");
    ASSERT_TRUE(other.Holds());
    IniFile ini([&] {
        other.GoOn();
        return profile_;
    });
    ini.IniWriteInteger("DogOptions", "6", 4);
    other.Finish();
    EXPECT_EQ(ReadFileBytes(profile_).bytes, "[DogOptions]\n6=4\n[Other]\nsaved=1\n");
}

TEST_P(ProfileLockIn, LeftByACopyThatDiedDoesNotBlockASave) {
    SavingCopy other(profile_, SavingCopy::End::Dies);
    ASSERT_TRUE(other.Holds());
    other.Finish();
    ASSERT_TRUE(Exists(NativePath(profile_.Bytes() + ".lock")))
        << "the dead copy's lock file is not there to be broken";

    IniFile::At(profile_).IniWriteInteger("DogOptions", "6", 4);
    EXPECT_EQ(ReadFileBytes(profile_).bytes, "[DogOptions]\n6=4\n");
    EXPECT_FALSE(Exists(NativePath(profile_.Bytes() + ".lock"))) << "the save left its lock";
}

// A copy killed between making its lock file and writing its process id into it leaves the
// file empty; once it is older than any save takes, it no longer holds a save up.
TEST_P(ProfileLockIn, LeftEmptyByACopyKilledWhileMakingItDoesNotBlockASave) {
    const NativePath lock(profile_.Bytes() + ".lock");
    ASSERT_TRUE(ReplaceFileBytes(lock, ""));
    const auto made = std::chrono::system_clock::now() - 2 * ProfileLock::StaleAfter;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(made.time_since_epoch());
    const timespec times[2] = {{seconds.count(), 0}, {seconds.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.Native(), times, 0), 0);

    IniFile::At(profile_).IniWriteInteger("DogOptions", "6", 4);
    EXPECT_EQ(ReadFileBytes(profile_).bytes, "[DogOptions]\n6=4\n");
    EXPECT_FALSE(Exists(lock)) << "the save left its lock";
}

INSTANTIATE_TEST_SUITE_P(Folders, ProfileLockIn,
                         ::testing::Values(QByteArray("plain"), QByteArray("caf\xe9")),
                         [](const auto& info) {
                             return info.param == "plain" ? "APlainFolder" : "AByteNamedFolder";
                         });

} // namespace
} // namespace varmintix
