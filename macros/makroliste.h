#pragma once
// The entries of the macro list read in one statement: a list of thousands of records
// fills at start-up without a database round trip per record and field.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct MakroEintrag {
    qlonglong bookmark = 0; // the record's key in every view of table Makro
    QString bezeichnung;
    QVariant nummer; // Nr_im_Display, null when not set
};

namespace MakroListe {

// The records of filter option i (0..5) in the order of its view (the order they were stored).
// Throws VarnuError when the database refuses.
[[nodiscard]] QVector<MakroEintrag> eintraege(int filter);

// The names of the records of one type, in view order (the keyboard pages' table boxes).
[[nodiscard]] QStringList namen(const QString& typ);

} // namespace MakroListe
