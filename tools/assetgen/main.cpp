// Draws and synthesises the game's artwork into assets/ (and, when asked, renders the PNG
// previews for docs/artwork/). Run by hand after changing the artwork; the output is
// committed, so a normal build does not run this.
//
//   assetgen <assets-dir> [<docs-artwork-dir>]

#include "DocsRender.h"
#include "Generate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <exception>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Unable to write to " + path.toStdString());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <assets-dir> [<docs-artwork-dir>]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const QDir assets(QString::fromLocal8Bit(argv[1]));
        for (const assetgen::GeneratedFile& f : assetgen::GenerateAssets()) {
            WriteFile(assets.filePath(QString::fromStdString(f.path)),
                      QByteArray(reinterpret_cast<const char*>(f.bytes.data()),
                                 qsizetype(f.bytes.size())));
            std::printf("%s\n", f.path.c_str());
        }
        if (argc == 3)
            assetgen::RenderDocs(assets, QDir(QString::fromLocal8Bit(argv[2])));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
