#include "GameRun.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace varmintix::e2e {

GameRun::GameRun(Desktop& desktop, const QProcessEnvironment& extra, const QByteArray& profile)
    : GameRun(desktop, Setup{profile, extra, false, {}}) {}

GameRun::GameRun(Desktop& desktop, const Setup& setup) : desktop_(desktop) {
    const QProcessEnvironment& extra = setup.extra;
    if (!folder_.isValid())
        throw DesktopError("no temporary folder");
    const QString program = folder_.filePath(QStringLiteral("varmintix"));
    if (!QFile::copy(QStringLiteral(VARMINTIX_BINARY), program))
        throw DesktopError("cannot copy " VARMINTIX_BINARY);
    if (setup.profile) {
        QFile ini(ProfilePath());
        if (!ini.open(QIODevice::WriteOnly) || ini.write(*setup.profile) != setup.profile->size())
            throw DesktopError("cannot write the profile");
    }
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::function<void()> becomeNobody;
    if (setup.readOnlyFolder) {
        // Root writes anywhere, whatever the modes say: the game then runs as "nobody", who
        // may read and run what is in the folder but not add to it.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody)
                throw DesktopError("running as root and there is no user nobody");
            const uid_t uid = nobody->pw_uid;
            const gid_t gid = nobody->pw_gid;
            if (::chown(runtime.toLocal8Bit().constData(), uid, gid) != 0)
                throw DesktopError("cannot hand the runtime folder to nobody");
            becomeNobody = [uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(127);
            };
        }
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther);
    }

    QProcessEnvironment environment = desktop.ProgramEnvironment(runtime);
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(folder_.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithThisProcess(process_, std::move(becomeNobody));
    process_.start(program, setup.arguments);
    if (!process_.waitForStarted(5000))
        throw DesktopError("the game does not start: " + process_.errorString().toStdString());

    try {
        window_ = desktop_.FindWindow(QStringLiteral("Varmintix"), std::chrono::seconds(30));
        geometry_ = desktop_.Geometry(window_);
    } catch (const DesktopError&) {
        process_.kill();
        process_.waitForFinished();
        throw DesktopError("the game shows no window; it printed:\n" +
                           QString::fromLocal8Bit(process_.readAll()).toStdString());
    }
}

GameRun::~GameRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    // Ours again, so that the folder can go.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString GameRun::ProfilePath() const {
    return folder_.filePath(QStringLiteral("varmintix.ini"));
}

std::optional<QByteArray> GameRun::Profile() const {
    QFile ini(ProfilePath());
    if (!ini.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ini.readAll();
}

QImage GameRun::Look() const {
    return desktop_.Screenshot().copy(geometry_);
}

bool GameRun::WaitForExit(std::chrono::milliseconds timeout) {
    return process_.waitForFinished(int(timeout.count()));
}

QString GameRun::Output() {
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

} // namespace varmintix::e2e
