#pragma once
// The drawing as terminal graphics commands: CreatePic walks the objects of the current level
// in order (groups in place), CreateMakrosequenz adds the touch settings. Every command starts
// with the ESC placeholder; y is counted from the top (MaxY - y).
#include <QByteArray>
#include <QStringList>

#include "grafikvariablen.h"
#include "objecttags.h"

namespace graphics {

class Drawing;

// Number formats of the commands: S() with a reserved sign place, D() plain decimal,
// X() upper-case hexadecimal code; N(), the value of a tag character, is ValueN.
[[nodiscard]] QByteArray FormatS(int v);
[[nodiscard]] QByteArray FormatD(int v);
[[nodiscard]] QByteArray FormatX(int code);

// Failure messages go to messages ("<description> / CreatePic"); "Invalid object handle" is
// silent. The result is empty after a failure before the selection is restored.
[[nodiscard]] QByteArray CreatePic(Drawing& drawing, QStringList& messages);
[[nodiscard]] QByteArray CreateMakrosequenz(Drawing& drawing, QStringList& messages);

} // namespace graphics
