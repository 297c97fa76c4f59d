// The package as a distribution checks it: lintian, the AppStream and desktop-entry
// validators, what it holds and where, and the facts it shares with the source.

#include "PackageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varmintix::package {
namespace {

const QString AppId = QStringLiteral(VARMINTIX_APP_ID);

TEST(Package, LintianReportsNoErrorAndNoWarning) {
    const ToolResult lintian = Tool(QStringLiteral("lintian"),
                                    {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                     QStringLiteral("--no-tag-display-limit"), Changes()});
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString();
    // Tags are also looked for in the text, at the start of a line, so an error or warning fails
    // the test whatever the exit code says.
    static const QRegularExpression tag(QStringLiteral("^[EW]: "),
                                        QRegularExpression::MultilineOption);
    EXPECT_FALSE(tag.match(lintian.output).hasMatch()) << lintian.output.toStdString();
}

TEST(Package, HoldsTheGameItsMenuEntryIconsSoftwareCentreEntryAndManualPage) {
    // The whole list is compared, so a file too many fails as surely as one too few. A newly
    // installed file has to be added here.
    QStringList expected = {
        "/usr/games/varmintix",
        "/usr/share/applications/" + AppId + ".desktop",
        "/usr/share/doc/varmintix/changelog.gz",
        "/usr/share/doc/varmintix/copyright",
        "/usr/share/man/man6/varmintix.6.gz",
        "/usr/share/metainfo/" + AppId + ".metainfo.xml",
    };
    for (const int size : {16, 32, 48, 64, 128, 256})
        expected << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/varmintix.png").arg(size);
    // FilesIn returns its paths sorted, so this list must be in the same order.
    expected.sort();
    EXPECT_EQ(FilesIn(Deb()), expected);
}

// The program carries no debugging data; the -dbgsym package holds it under the program's
// build id, where a debugger looks for it.
TEST(Package, ItsProgramIsStrippedIntoTheDebugSymbolPackage) {
    QTemporaryDir root;
    ASSERT_EQ(Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), Deb(), root.path()}).exitCode,
              0);
    const QString program = root.filePath(QStringLiteral("usr/games/varmintix"));
    const ToolResult sections =
        Tool(QStringLiteral("readelf"), {QStringLiteral("--section-headers"), program});
    // Without this check a readelf that failed would print no section names, and the two absence
    // checks below would pass for nothing.
    ASSERT_EQ(sections.exitCode, 0) << sections.output.toStdString();
    EXPECT_FALSE(sections.output.contains(QStringLiteral(".debug_info")));
    EXPECT_FALSE(sections.output.contains(QStringLiteral(".symtab")));

    const ToolResult notes = Tool(QStringLiteral("readelf"), {QStringLiteral("--notes"), program});
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))
            .match(notes.output);
    ASSERT_TRUE(id.hasMatch()) << notes.output.toStdString();
    // The first two digits of the id name the folder and the rest the file: an id of ab12cd would
    // give .build-id/ab/12cd.debug.
    const QString debugFile =
        QStringLiteral("/usr/lib/debug/.build-id/%1/%2.debug").arg(id.captured(1), id.captured(2));
    EXPECT_TRUE(FilesIn(DebugDeb()).contains(debugFile)) << debugFile.toStdString();
}

// The version compiled into the tests is compared with the package's own field and with the newest
// changelog entry. Deb() builds the file name from that same version, so a package built for
// another one is not found and its error text fails the comparison.
TEST(Package, HasTheVersionOfCMakeListsAndOfTheChangelog) {
    const ToolResult version = Tool(QStringLiteral("dpkg-deb"),
                                    {QStringLiteral("--field"), Deb(), QStringLiteral("Version")});
    EXPECT_EQ(version.output.trimmed(), QStringLiteral(VARMINTIX_VERSION));
    const ToolResult changelog =
        Tool(QStringLiteral("dpkg-parsechangelog"),
             {QStringLiteral("-l"), InSource(QStringLiteral("debian/changelog")),
              QStringLiteral("-S"), QStringLiteral("Version")});
    EXPECT_EQ(changelog.output.trimmed(), QStringLiteral(VARMINTIX_VERSION));
}

// Unpacks the package afresh for each test into a temporary folder. The -x option only extracts
// the files: nothing is registered with dpkg and no maintainer script runs.
class PackageEntries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        const ToolResult unpack =
            Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), Deb(), root.path()});
        ASSERT_EQ(unpack.exitCode, 0) << unpack.output.toStdString();
    }
    // The path must begin with a slash, as it is appended as it stands. That lets absolute paths
    // from the package, such as the Exec value, be looked up in the unpacked tree.
    QString At(const QString& path) const { return root.path() + path; }
    QString Metainfo() const { return At("/usr/share/metainfo/" + AppId + ".metainfo.xml"); }
    QString DesktopEntry() const { return At("/usr/share/applications/" + AppId + ".desktop"); }

    QTemporaryDir root;
};

TEST_F(PackageEntries, PassTheAppStreamAndDesktopEntryValidators) {
    // Checks without the network, so the result does not depend on links being reachable. The
    // pedantic level adds the smallest remarks, which are searched for in the text below.
    const ToolResult appstream = Tool(QStringLiteral("appstreamcli"),
                                      {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                       QStringLiteral("--pedantic"), Metainfo()});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output.toStdString();
    EXPECT_TRUE(appstream.output.contains(QStringLiteral("Validation was successful")))
        << appstream.output.toStdString();
    EXPECT_FALSE(appstream.output.contains(QStringLiteral("pedantic:")))
        << appstream.output.toStdString();

    const ToolResult desktop = Tool(QStringLiteral("desktop-file-validate"), {DesktopEntry()});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output.toStdString();
    // The validator can print warnings and still exit with 0, so it has to stay silent as well.
    EXPECT_EQ(desktop.output, QString()) << desktop.output.toStdString();
}

// A software centre finds the menu entry by the id, the menu entry its icon and program by
// name, and the window its menu entry by its class.
TEST_F(PackageEntries, NameEachOtherAndWhatThePackageHolds) {
    const QString metainfo = QString::fromUtf8(ReadAll(Metainfo()));
    EXPECT_TRUE(metainfo.contains("<id>" + AppId + "</id>"));
    EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">" + AppId + ".desktop<"));
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"" VARMINTIX_VERSION "\"")));
    static const QRegularExpression screenshot(QStringLiteral("<image>[^<]*/(docs/[^<]+)</image>"));
    int screenshots = 0;
    // Each image address is cut down to its part from docs/ on, so one ending in /docs/a.png is
    // looked up as docs/a.png in the source tree.
    for (auto m = screenshot.globalMatch(metainfo); m.hasNext(); ++screenshots) {
        const QString file = m.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(InSource(file))) << file.toStdString() << " is not in docs/";
    }
    // With no match the loop checks nothing, so at least one screenshot is demanded.
    EXPECT_GE(screenshots, 1);

    const QString entry = QString::fromUtf8(ReadAll(DesktopEntry()));
    // Gives the value of the first line that starts with the key and "=", or an empty string when
    // there is none. The multiline option makes ^ and $ stop at each line.
    const auto key = [&](const char* name) {
        return QRegularExpression(QStringLiteral("^%1=(.*)$").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption)
            .match(entry)
            .captured(1);
    };
    EXPECT_EQ(key("Exec"), QStringLiteral("/usr/games/varmintix"));
    EXPECT_TRUE(QFileInfo(At(key("Exec"))).isExecutable());
    // The entry names its icon without folder or ending, so the path is built for each size: 48
    // and "varmintix" give 48x48/apps/varmintix.png.
    for (const int size : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(
            QFileInfo::exists(At(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/%2.png")
                                     .arg(size)
                                     .arg(key("Icon")))))
            << size;
    EXPECT_EQ(key("StartupWMClass"), QStringLiteral("varmintix"));
}

// debian/copyright and LICENSE give the same licence texts.
TEST(PackageSource, TheCopyrightFileCarriesTheTextsOfLICENSE) {
    const QString copyright =
        QString::fromUtf8(ReadAll(InSource(QStringLiteral("debian/copyright"))));
    const QString licence = QString::fromUtf8(ReadAll(InSource(QStringLiteral("LICENSE"))));
    // ReadAll gives an empty text for a file it cannot open, so this tells a missing LICENSE apart
    // from one that lacks a text.
    ASSERT_FALSE(licence.isEmpty());
    int texts = 0;
    // A stand-alone licence paragraph: "License: <name>", then its text indented one blank,
    // with " ." for an empty line.
    static const QRegularExpression paragraph(QStringLiteral("^License: (\\S+)\\n((?: .*\\n?)+)"),
                                              QRegularExpression::MultilineOption);
    // A License line with no indented text under it, as in a paragraph that only refers to a
    // licence by name, does not match and is not counted.
    for (auto m = paragraph.globalMatch(copyright); m.hasNext(); ++texts) {
        const QRegularExpressionMatch match = m.next();
        QStringList lines = match.captured(2).split(u'\n', Qt::SkipEmptyParts);
        // Undoes the indentation so the text can be found in LICENSE line for line: " a", " ." and
        // " b" become "a", an empty line and "b". Line breaks must agree too, since the joined
        // text is searched for as one piece.
        for (QString& line : lines)
            line = line == QStringLiteral(" .") ? QString() : line.mid(1);
        EXPECT_TRUE(licence.contains(lines.join(u'\n')))
            << "LICENSE lacks the text of " << match.captured(1).toStdString();
    }
    // The count keeps the loop from passing on no matches, and has to change when a licence text
    // is added or dropped.
    EXPECT_EQ(texts, 2) << "the Expat and DejaVu texts";
}

// The packages the play build installs are what the package needs to build or to run, so a
// build machine that has only the Build-Depends can build it.
TEST(PackageSource, ItsControlFileNamesEveryPackageOfThePlayBuild) {
    const QString script =
        QString::fromUtf8(ReadAll(InSource(QStringLiteral("scripts/install-deps"))));
    // Takes what stands between the parentheses of the shell array, up to the first closing one.
    // Simplifying turns its line breaks into single blanks, so the names can be split apart.
    const QRegularExpressionMatch list =
        QRegularExpression(QStringLiteral("play_packages=\\(([^)]*)\\)")).match(script);
    ASSERT_TRUE(list.hasMatch());
    const QStringList play = list.captured(1).simplified().split(u' ', Qt::SkipEmptyParts);
    ASSERT_FALSE(play.isEmpty());
    const QString control = QString::fromUtf8(ReadAll(InSource(QStringLiteral("debian/control"))));
    QStringList named;
    // Takes the field's own line and the lines after it that begin with a blank or tab, which
    // continue it. Binary packages have their own Depends, and the names of all matching fields
    // are gathered in one list.
    static const QRegularExpression field(
        QStringLiteral("^(?:Build-Depends|Depends):((?:.*\\n)(?:[ \\t].*\\n)*)"),
        QRegularExpression::MultilineOption);
    // Only the first word of each relation is kept: "name (>= 1.2)" gives "name", and of
    // alternatives joined by "|" the first one counts. A trailing comma adds an empty name, which
    // matches no package.
    for (auto m = field.globalMatch(control); m.hasNext();)
        for (const QString& relation : m.next().captured(1).split(u','))
            named << relation.simplified().section(u' ', 0, 0);
    for (const QString& package : play)
        if (package != QStringLiteral("build-essential")) { // every Debian build has it
            // An expectation rather than an assertion, so one run reports every package that is
            // lacking.
            EXPECT_TRUE(named.contains(package)) << package.toStdString();
        }
}

} // namespace
} // namespace varmintix::package
