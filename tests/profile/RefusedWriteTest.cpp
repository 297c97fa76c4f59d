// Writes the system refuses, for real: a folder or file the writer may not change, a profile
// it may not read, and a full disk. The old file must stay byte for byte, and the message must
// name the profile's full path.

#include "ChildProcess.h"
#include "HighScores.h"
#include "IniFile.h"
#include "OptionPersistence.h"
#include "ProfileError.h"
#include "ProfileFolder.h"
#include "QtPrinters.h"
#include "ShutdownSave.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <sched.h>

namespace varmintix {
namespace {

using testing::ChildOutcome;
using testing::ProfileFolder;
using testing::RunInChild;

const QByteArray OldProfile = "; edited by hand\n"
                              "[DogOptions]\n1=60\n2=10\n3=50\n4=10\n5=10\n6=3\n"
                              "[High Scores]\n812 Ace=\n640 Rookie=\n";

struct SaveStep {
    std::string name;
    std::function<void(IniFile&)> run;
};

const std::vector<SaveStep>& SaveSteps() {
    static const std::vector<SaveStep> steps{
        {"WriteString", [](IniFile& ini) { ini.IniWriteString("Notes", "k", "changed"); }},
        {"WriteInteger", [](IniFile& ini) { ini.IniWriteInteger("DogOptions", "1", 25); }},
        {"EraseSection", [](IniFile& ini) { ini.IniEraseSection("High Scores"); }},
        {"SaveOptions",
         [](IniFile& ini) {
             GameOptions options;
             options.Field(GameOptions::NumDogsOption).SetValue(50);
             SaveOptions(options, ini);
         }},
        {"SaveScores",
         [](IniFile& ini) {
             HighScores scores;
             scores.LoadScores(ini);
             scores.Qualifies(900);
             scores.AddEntry("Zed");
             scores.SaveScores(ini);
         }},
        {"SaveOptionsAndScores",
         [](IniFile& ini) {
             HighScores scores;
             GameOptions options;
             const OptionsAsRead read = LoadOptions(options, ini);
             scores.LoadScores(ini);
             scores.Qualifies(900);
             scores.AddEntry("Zed");
             options.Field(GameOptions::NumDogsOption).SetValue(50);
             const QStringList shown = scores.Lines();
             try {
                 SaveOptionsAndScores(ini, options, read, scores);
             } catch (...) {
                 if (scores.Lines() != shown)
                     throw std::runtime_error("the failed save changed the list");
                 throw;
             }
         }},
    };
    return steps;
}

// Runs the step and returns the message it failed with, or "" when it went through.
std::string FailureOf(const SaveStep& step, IniFile ini) {
    try {
        step.run(ini);
    } catch (const ProfileError& error) {
        return error.what();
    }
    return "";
}

// RefusedRename: a file the writer may read and write, in a sticky folder where another user
// owns it, so the temporary file is written and only its rename over the old one is refused.
enum class Refusal { ReadOnlyFolder, ReadOnlyFile, UnreadableFile, RefusedRename };

const char* RefusalName(Refusal refusal) {
    switch (refusal) {
    case Refusal::ReadOnlyFolder:
        return "ReadOnlyFolder";
    case Refusal::ReadOnlyFile:
        return "ReadOnlyFile";
    case Refusal::RefusedRename:
        return "RefusedRename";
    case Refusal::UnreadableFile:
        break;
    }
    return "UnreadableFile";
}

class RefusedWrite : public ::testing::TestWithParam<std::tuple<Refusal, size_t>> {
protected:
    void TearDown() override {
        // Let the temporary folder go, whoever owns it now.
        ::chmod(folder_.Folder().toUtf8().constData(), 0755);
        ::chmod(folder_.Path().toUtf8().constData(), 0644);
    }

    ProfileFolder folder_;
};

// As root the writer is user nobody, who owns what it should be able to change; otherwise the
// writer is this user and the modes alone refuse it.
TEST_P(RefusedWrite, LeavesTheOldFileAndNamesThePath) {
    const auto [refusal, stepIndex] = GetParam();
    const auto nobody = testing::UnprivilegedUser();
    if (testing::RunningAsRoot() && !nobody)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to write as";
    if (refusal == Refusal::RefusedRename && !testing::RunningAsRoot())
        GTEST_SKIP() << "only root can hand the file to another user";
    const QByteArray folder = folder_.Folder().toUtf8();
    const QByteArray file = folder_.Path().toUtf8();
    folder_.Write(OldProfile);

    const bool writerOwnsFolder =
        refusal != Refusal::ReadOnlyFolder && refusal != Refusal::RefusedRename;
    const bool writerOwnsFile = refusal == Refusal::ReadOnlyFile;
    if (testing::RunningAsRoot()) {
        if (writerOwnsFolder) {
            ASSERT_EQ(::chown(folder.constData(), nobody->uid, nobody->gid), 0);
        }
        if (writerOwnsFile) {
            ASSERT_EQ(::chown(file.constData(), nobody->uid, nobody->gid), 0);
        }
    }
    const mode_t fileMode = refusal == Refusal::ReadOnlyFolder  ? 0644
                            : refusal == Refusal::ReadOnlyFile  ? 0444
                            : refusal == Refusal::RefusedRename ? 0666
                            : testing::RunningAsRoot()          ? 0600
                                                                : 0200;
    const mode_t folderMode = refusal == Refusal::ReadOnlyFolder  ? 0555
                              : refusal == Refusal::RefusedRename ? 01777
                                                                  : 0755;
    ASSERT_EQ(::chmod(file.constData(), fileMode), 0);
    ASSERT_EQ(::chmod(folder.constData(), folderMode), 0);

    const SaveStep& step = SaveSteps()[stepIndex];
    const IniFile ini = folder_.Store();
    const ChildOutcome outcome = RunInChild([&] { return FailureOf(step, ini); }, nobody);

    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.output, folder_.UnableToWrite());
    ::chmod(file.constData(), 0644);
    EXPECT_EQ(folder_.Contents(), OldProfile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Combine(::testing::Values(Refusal::ReadOnlyFolder, Refusal::ReadOnlyFile,
                                         Refusal::UnreadableFile, Refusal::RefusedRename),
                       ::testing::Range<size_t>(0, SaveSteps().size())),
    [](const auto& info) {
        return std::string(RefusalName(std::get<0>(info.param))) + "_" +
               SaveSteps()[std::get<1>(info.param)].name;
    });

TEST(RefusedWriteOutsideAFolder, NamesThePathAndCreatesNothing) {
    const ProfileFolder folder;
    const QString path = folder.Folder() + "/missing/varmintix.ini";
    for (const SaveStep& step : SaveSteps()) {
        if (step.name == "EraseSection")
            continue; // nothing to erase in a file that is not there: no write at all
        EXPECT_EQ(FailureOf(step, IniFile([&] { return path; })),
                  "Unable to write to " + path.toStdString())
            << step.name;
    }
    EXPECT_FALSE(QFileInfo::exists(folder.Folder() + "/missing"));
}

// Writes that run out of room part way: the content to save is far larger than what is left.
const SaveStep& LargeSave(size_t index) {
    static const std::vector<SaveStep> steps{
        {"LongValue",
         [](IniFile& ini) { ini.IniWriteString("Notes", "k", QString(64 * 1024, QChar('x'))); }},
        {"ManyLongScores",
         [](IniFile& ini) {
             HighScores scores;
             scores.LoadScores(ini);
             for (int i = 0; i < 19; ++i) {
                 scores.Qualifies(1000 + i);
                 scores.AddEntry(QString(4000, QChar('a' + i)));
             }
             scores.SaveScores(ini);
         }},
    };
    return steps.at(index);
}

enum class FullDisk { SmallTmpfs, FileSizeLimit };

class FullDiskWrite : public ::testing::TestWithParam<std::tuple<FullDisk, size_t>> {};

std::string ReadAll(const QByteArray& path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

// In a child of its own mount namespace: a 256 KiB tmpfs over the folder, the old profile,
// then a filler that leaves 16 KiB free. Hands back "message\0file", or "SKIP ..." when this
// system does not let us mount.
std::string SaveOnASmallTmpfs(const ProfileFolder& folder, const SaveStep& step) {
    const QByteArray dir = folder.Folder().toUtf8();
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("SKIP no mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") !=
            0)
        return std::string("SKIP cannot mount a tmpfs: ") + std::strerror(errno);
    folder.Write(OldProfile);

    struct statvfs room {};
    if (::statvfs(dir.constData(), &room) != 0)
        return "statvfs failed";
    const long long freeBytes = static_cast<long long>(room.f_bavail) * room.f_frsize;
    const QByteArray filler(static_cast<qsizetype>(freeBytes - 16 * 1024), '\0');
    QFile fill(folder.Folder() + "/filler");
    if (!fill.open(QIODevice::WriteOnly) || fill.write(filler) != filler.size() || !fill.flush())
        return "could not fill the disk";
    fill.close();

    const std::string message = FailureOf(step, folder.Store());
    return message + '\0' + ReadAll(folder.Path().toUtf8());
}

std::string SaveUnderAFileSizeLimit(const ProfileFolder& folder, const SaveStep& step) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails like one on a full disk
    const rlimit limit{16 * 1024, 16 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return "setrlimit failed";
    return FailureOf(step, folder.Store()) + '\0' + ReadAll(folder.Path().toUtf8());
}

TEST_P(FullDiskWrite, FailsWithoutTouchingTheOldFile) {
    const auto [kind, stepIndex] = GetParam();
    const ProfileFolder folder;
    if (kind == FullDisk::FileSizeLimit)
        folder.Write(OldProfile);
    const SaveStep& step = LargeSave(stepIndex);
    const ChildOutcome outcome = RunInChild([&] {
        return kind == FullDisk::SmallTmpfs ? SaveOnASmallTmpfs(folder, step)
                                            : SaveUnderAFileSizeLimit(folder, step);
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    if (outcome.output.starts_with("SKIP"))
        GTEST_SKIP() << outcome.output.substr(5) << "; the file-size limit case covers this";

    const size_t split = outcome.output.find('\0');
    ASSERT_NE(split, std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.substr(0, split), folder.UnableToWrite());
    EXPECT_EQ(QByteArray::fromStdString(outcome.output.substr(split + 1)), OldProfile);
    if (kind == FullDisk::FileSizeLimit) {
        EXPECT_EQ(folder.Contents(), OldProfile);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskWrite,
                         ::testing::Combine(::testing::Values(FullDisk::SmallTmpfs,
                                                              FullDisk::FileSizeLimit),
                                            ::testing::Range<size_t>(0, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == FullDisk::SmallTmpfs
                                                    ? "SmallTmpfs"
                                                    : "FileSizeLimit") +
                                    "_" + LargeSave(std::get<1>(info.param)).name;
                         });

} // namespace
} // namespace varmintix
