#pragma once

// The Debian package that scripts/package built for these tests (CTest fixture "package"),
// and the small tools the tests look at it with.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varmintix::package {

inline QString Deb() {
    return QStringLiteral(VARMINTIX_PACKAGE_DIR "/varmintix_" VARMINTIX_VERSION "_amd64.deb");
}
inline QString DebugDeb() {
    return QStringLiteral(VARMINTIX_PACKAGE_DIR "/varmintix-dbgsym_" VARMINTIX_VERSION
                                                "_amd64.deb");
}
inline QString Changes() {
    return QStringLiteral(VARMINTIX_PACKAGE_DIR "/varmintix_" VARMINTIX_VERSION "_amd64.changes");
}
inline QString InSource(const QString& relative) {
    return QStringLiteral(VARMINTIX_SOURCE_DIR "/") + relative;
}

struct ToolResult {
    int exitCode = -1; // -1: it did not start or did not end
    QString output;    // standard output and error together
};

// Runs a tool to its end (or two minutes), with a C locale so its words are the ones looked for.
ToolResult Tool(const QString& program, const QStringList& arguments);

// The paths of the files a .deb holds, from "/" (directories left out).
QStringList FilesIn(const QString& deb);

QByteArray ReadAll(const QString& path);

} // namespace varmintix::package
