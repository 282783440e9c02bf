#pragma once
// The desktop shell: opening a document with the application the user's desktop associates
// with it (xdg-open behind QDesktopServices), never through a command line of our own.
#include <QString>

namespace Shell {

// False when the desktop found no application or the file does not exist.
[[nodiscard]] bool openDocument(const QString& path);

} // namespace Shell
