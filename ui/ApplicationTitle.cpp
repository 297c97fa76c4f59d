/*
 * Works on the path's text alone: "/opt/GAME.x.bin" gives "GAME", then "Game"; ".x" gives an empty
 * title.
 */
#include "ApplicationTitle.h"

#include <QFileInfo>

namespace varmintix {

QString ApplicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

} // namespace varmintix
