#include "DocsRender.h"

namespace assetgen {

void RenderDocs(const QDir&, const QDir&) {}

} // namespace assetgen
