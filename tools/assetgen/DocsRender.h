#pragma once

// PNG previews of the artwork for the README: the landscape with every dog up, the button
// pictures on a button face, the cursors over light and dark ground.

#include <QDir>

namespace assetgen {

// Reads the generated files from `assets` (as the game will) and writes PNGs into `docs`.
void RenderDocs(const QDir& assets, const QDir& docs);

} // namespace assetgen
