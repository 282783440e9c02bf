#pragma once
// What goes to the display: the command sequence of a drawing file or of a saved command text,
// in the "<ESC>" notation the transport and the bus transmission take.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Cli {

struct SequenceLoad {
    QByteArray sequence;
    QString error;        // German; the exit code is Input
    QStringList warnings; // loaded or converted, but not everything the file held
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The drawing file converted as the editor converts it (CreateMakrosequenz), on the display
// size stored in table Default (240 x 64 without one).
[[nodiscard]] SequenceLoad drawingSequence(const QString& path);
// A command text as "Befehlstext speichern" writes it: real ESC characters, one CR LF at the end.
[[nodiscard]] SequenceLoad commandTextSequence(const QString& path);
// The same from the bytes of such a file (the trailing line end dropped, ESC as "<ESC>").
[[nodiscard]] QByteArray commandTextFromFile(const QByteArray& contents);

} // namespace Cli
