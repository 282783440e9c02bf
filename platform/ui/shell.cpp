/*
 * Hands an existing file to the desktop; a missing path or a directory gives false without asking
 * it.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Shell {

bool openDocument(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace Shell
