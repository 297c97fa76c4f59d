/*
 * Sets up a folder with a copy of the program, its profile and its own runtime and configuration
 * folders, starts the program there and waits for its window. The constructor prepares files
 * first, then permissions, then the environment, and starts the process last, since each step
 * relies on the ones before. Afterwards the window id and the stored geometry carry the work:
 * clicks and pictures are translated through them to the Desktop, which must outlive the run. The
 * destructor goes the other way, stopping the process before it restores permissions and clears
 * the folder.
 */
#include "GameRun.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace varmintix::e2e {

// The profile is always set on this path, so an empty array writes an empty file; leaving the file
// out takes the Setup constructor.
GameRun::GameRun(Desktop& desktop, const QProcessEnvironment& extra, const QByteArray& profile)
    : GameRun(desktop, [&] {
          Setup setup;
          setup.profile = profile;
          setup.extra = extra;
          return setup;
      }()) {}

GameRun::GameRun(Desktop& desktop, const Setup& setup) : desktop_(desktop) {
    const QProcessEnvironment& extra = setup.extra;
    if (!folder_.isValid())
        throw DesktopError("no temporary folder");
    // A run beside another uses that run's program folder, so the other must live at least as
    // long. Runtime and configuration folders are still its own.
    programFolder_ = setup.besides ? setup.besides->ProgramFolder() : folder_.path();
    if (!setup.programFolder.isEmpty() && !setup.besides) {
        realProgramFolder_ = QFile::encodeName(folder_.path()) + '/' + setup.programFolder;
        const QByteArray& real = realProgramFolder_;
        // Qt cannot name a folder whose name is not UTF-8: the test reaches it through a link,
        // the program itself knows it by its real name.
        programFolder_ = folder_.filePath(QStringLiteral("program"));
        // The link holds just the folder's name, which resolves relative to the temporary folder
        // both lie in.
        if (::mkdir(real.constData(), 0755) != 0 ||
            ::symlink(setup.programFolder.constData(),
                      QFile::encodeName(programFolder_).constData()) != 0)
            throw DesktopError("cannot make the program's folder");
    }
    const QString program = programFolder_ + QStringLiteral("/varmintix");
    if (!setup.besides && !QFile::copy(QStringLiteral(VARMINTIX_BINARY), program))
        throw DesktopError("cannot copy " VARMINTIX_BINARY);
    if (setup.profile && !setup.besides) {
        QFile ini(ProfilePath());
        // The byte count catches a short write. The file is closed at the end of this block,
        // before the program starts and can read it.
        if (!ini.open(QIODevice::WriteOnly) || ini.write(*setup.profile) != setup.profile->size())
            throw DesktopError("cannot write the profile");
    }
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    const QString config = folder_.filePath(QStringLiteral("config"));
    startFolder_ =
        setup.startInProgramFolder ? programFolder_ : folder_.filePath(QStringLiteral("elsewhere"));
    for (const QString& made : {runtime, config, startFolder_})
        QDir().mkpath(made);
    // A runtime folder is expected to be open to its owner alone, and Qt warns about other modes.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    constexpr QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    std::function<void()> becomeNobody;
    if (setup.readOnlyFolder) {
        // Someone who may read and run what is in the folder but not add to it.
        const OrdinaryUser player;
        for (const QString& owned : {runtime, config})
            if (!player.Owns(owned))
                throw DesktopError("cannot hand the runtime folder to nobody");
        becomeNobody = player.Become();
        // Comes after the copy and the profile, which could not be created here afterwards by an
        // ordinary user. When the program sits in the temporary folder itself, the bits for others
        // also let "nobody" pass through to the runtime and configuration folders.
        QFile::setPermissions(programFolder_, ReadOnly);
    }
    if (setup.readOnlyConfig)
        QFile::setPermissions(config, ReadOnly);

    QProcessEnvironment environment = desktop.ProgramEnvironment(runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // Applied last, so a test can override anything set above, such as PULSE_SERVER to name its
    // own sound server.
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(startFolder_);
    // Output() and the error text below read one channel, so errors have to be merged into it.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithThisProcess(process_, std::move(becomeNobody));
    // Must be taken before the start, or the new window could be counted among the old ones.
    const QStringList before = desktop_.FindWindows(QStringLiteral("Varmintix"));
    process_.start(program, setup.arguments);
    if (!process_.waitForStarted(5000))
        throw DesktopError("the game does not start: " + process_.errorString().toStdString());

    try {
        // The new one, when another copy shows its window already.
        WaitUntil(
            [&] {
                for (const QString& id : desktop_.FindWindows(QStringLiteral("Varmintix")))
                    if (!before.contains(id))
                        window_ = id;
                return !window_.isEmpty();
            },
            std::chrono::seconds(30), std::chrono::milliseconds(100));
        if (window_.isEmpty())
            throw DesktopError("no new window titled Varmintix");
        // Stored rather than asked for each time; ToScreen and Look rely on it, and only MoveTo
        // refreshes it.
        geometry_ = desktop_.Geometry(window_);
    } catch (const DesktopError&) {
        // A constructor that throws gets no destructor call, so the process is stopped here.
        // Waiting for its end also gathers the last of its output for the message.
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
    for (const QString& folder : {programFolder_, folder_.filePath(QStringLiteral("config"))})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QTemporaryDir cannot name the folder either: emptied through the link, removed here.
    if (!realProgramFolder_.isEmpty()) {
        // The link has to last until the folder behind it is empty; then the folder goes by its
        // real name and the link last. A run beside another has no real name stored and leaves the
        // shared folder alone.
        QDir(programFolder_).removeRecursively();
        ::rmdir(realProgramFolder_.constData());
        QFile::remove(programFolder_);
    }
}

QString GameRun::ProfilePath() const {
    return programFolder_ + QStringLiteral("/varmintix.ini");
}

QString GameRun::ConfigProfilePath() const {
    return folder_.filePath(QStringLiteral("config/varmintix/varmintix.ini"));
}

std::optional<QByteArray> GameRun::Profile() const {
    QFile ini(ProfilePath());
    // A file that cannot be opened gives nullopt, while an empty one gives an empty array.
    if (!ini.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ini.readAll();
}

void GameRun::MoveTo(QPoint screen) {
    desktop_.Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window_,
                      QString::number(screen.x()), QString::number(screen.y())});
    geometry_ = desktop_.Geometry(window_);
}

QImage GameRun::Look() const {
    // Cut from the picture of the whole screen, so anything lying over the window shows too.
    return desktop_.Screenshot().copy(geometry_);
}

bool GameRun::WaitForExit(std::chrono::milliseconds timeout) {
    return process_.waitForFinished(int(timeout.count()));
}

QString GameRun::Output() {
    // QProcess hands out each byte once, so the text is collected and every call returns all of it
    // from the start.
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

} // namespace varmintix::e2e
