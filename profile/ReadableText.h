#pragma once

#include <QByteArrayView>
#include <QString>

namespace varmintix {

// Bytes of the profile, or of a file name, as the player reads them: UTF-8 when they are valid
// UTF-8, otherwise Windows-1252, the code page in which older copies of the game wrote names. A
// byte-order mark inside the text is kept as U+FEFF. Either way no byte is lost from view: every
// Windows-1252 byte has a character (the five it leaves undefined show as the C1 controls).
QString ReadableText(QByteArrayView bytes);

} // namespace varmintix
