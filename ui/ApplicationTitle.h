#pragma once

#include <QString>

namespace varmintix {

// The title that heads the failure message box: the executable's file name without its
// folder, cut at its first dot, every letter after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

} // namespace varmintix
