/*
 * Turns a file into the byte sequence to be sent. Both loaders return a SequenceLoad whose error
 * text marks a failure: drawingSequence converts the file's objects for the stored display size,
 * while commandTextSequence takes the file's bytes almost as they are.
 */
#include "sequence.h"

#include "graphics/createpic.h"
#include "graphics/drawing.h"
#include "graphics/drawingfile.h"
#include "platform/database.h"
#include "platform/numeric.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

#include <QFile>
#include <QFileInfo>

namespace Cli {

namespace {

QSize storedDisplaySize()
{
    QSize size(240, 64);
    if (!Database::isOpen())
        return size;
    try {
        Recordset def(QStringLiteral("Default"));
        if (def.hasCurrent()) {
            // Both values must be positive, or neither is used: a stored 320 by 0 leaves 240 by
            // 64. A failed read keeps the default as well.
            const int x = int(Val(def.Field(QStringLiteral("displayx")).toString()));
            const int y = int(Val(def.Field(QStringLiteral("displayy")).toString()));
            if (x > 0 && y > 0)
                size = QSize(x, y);
        }
    } catch (const VarnuError&) {
    }
    return size;
}

QString unreadable(const QString& path, const QString& reason)
{
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(path, reason);
}

} // namespace

SequenceLoad drawingSequence(const QString& path)
{
    SequenceLoad out;
    if (!QFileInfo(path).isFile()) {
        out.error = QStringLiteral("Die Datei %1 gibt es nicht").arg(path);
        return out;
    }
    const QSize size = storedDisplaySize();
    graphics::Drawing drawing;
    drawing.setPixelWidth(size.width());
    drawing.setPixelHeight(size.height());
    // Coordinates start at 0, so 240 by 64 pixels give 239 and 63 as the highest ones; the file
    // loader below is given these limits.
    drawing.setMaxX(size.width() - 1);
    drawing.setMaxY(size.height() - 1);
    graphics::DrawingFileLoad load = graphics::LoadDrawingFile(path, drawing.MaxX(), drawing.MaxY());
    if (!load.ok()) {
        out.error = load.error;
        return out;
    }
    if (!load.warning.isEmpty())
        out.warnings << load.warning;
    drawing.setObjects(std::move(load.objects));
    QStringList messages;
    out.sequence = graphics::CreateMakrosequenz(drawing, messages);
    out.warnings << messages;
    // The reasons are already among the warnings; the error marks the load as failed. An empty
    // sequence without messages sets no error here.
    if (out.sequence.isEmpty() && !messages.isEmpty())
        out.error = QStringLiteral("Die Zeichnung %1 kann nicht umgesetzt werden").arg(path);
    return out;
}

QByteArray commandTextFromFile(const QByteArray& contents)
{
    QByteArray text = contents;
    // The two-character line end is tested first, as the test for "\n" would match it too and
    // leave the "\r" behind. Only one line end goes: "A\n\n" becomes "A\n".
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    // Back to the stored notation, so lengths and waits count as for a drawing sent from the editor.
    return text.replace('\x1b', "<ESC>");
}

SequenceLoad commandTextSequence(const QString& path)
{
    SequenceLoad out;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        out.error = QStringLiteral("Die Datei %1 gibt es nicht").arg(path);
        return out;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = unreadable(path, file.errorString());
        return out;
    }
    out.sequence = commandTextFromFile(file.readAll());
    // Tested after the trimming, so a file holding just a line break counts as empty.
    if (out.sequence.isEmpty())
        out.error = QStringLiteral("Die Datei %1 enthält keinen Befehlstext").arg(path);
    return out;
}

} // namespace Cli
