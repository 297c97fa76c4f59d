#include "ProfileFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace varmintix::testing {

ProfileFolder::ProfileFolder()
    : folder_(QFileInfo(dir_.path()).canonicalFilePath()),
      path_(folder_ + QStringLiteral("/varmintix.ini")) {
    EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
}

IniFile ProfileFolder::Store() const {
    return IniFile::At(path_);
}

void ProfileFolder::Write(const QByteArray& bytes) const {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        << file.errorString().toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ProfileFolder::Contents() const {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
    return file.readAll();
}

bool ProfileFolder::Exists() const {
    return QFileInfo::exists(path_);
}

} // namespace varmintix::testing
