#pragma once
// Conversion between user/database text (QString) and wire text (8-bit, Windows-1252),
// so umlauts keep their single-byte codes on the serial line.
#include <QByteArray>
#include <QString>

[[nodiscard]] QByteArray toAnsi(const QString& text);
[[nodiscard]] QString fromAnsi(const QByteArray& bytes);
