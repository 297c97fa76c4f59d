/*
 * Runs command-line tools to their end and turns what they print into values that tests can
 * compare. Tool reports a failure in its result instead of asserting, so the caller decides what
 * it means; FilesIn parses a listing obtained through it.
 */
#include "PackageFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace varmintix::package {

ToolResult Tool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    ToolResult result;
    // Both early returns keep the exit code at its default of -1 and put the reason in the output.
    if (!tool.waitForStarted(10'000)) {
        result.output = program + QStringLiteral(" does not start: ") + tool.errorString();
        return result;
    }
    if (!tool.waitForFinished(120'000)) {
        tool.kill();
        tool.waitForFinished();
        result.output = program + QStringLiteral(" did not finish");
        return result;
    }
    result.output = QString::fromUtf8(tool.readAll());
    // A crashed tool has no meaningful exit code, so it counts as -1.
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return result;
}

QStringList FilesIn(const QString& deb) {
    const ToolResult listing =
        Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    QStringList files;
    // "-rw-r--r-- root/root  700 2026-12-22 10:48 ./usr/share/...", links with " -> target".
    static const QRegularExpression line(
        QStringLiteral("^[-l]\\S+ \\S+ +\\d+ \\S+ \\S+ \\.(/\\S+)"),
        QRegularExpression::MultilineOption);
    // Folders and error messages do not match and are skipped. "./usr/games/varmintix" gives
    // "/usr/games/varmintix", and a link's target is cut off at the blank.
    for (auto match = line.globalMatch(listing.output); match.hasNext();)
        files << match.next().captured(1);
    files.sort();
    return files;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace varmintix::package
