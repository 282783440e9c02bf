/*
 * Carries the contents of a Jet file into the tables of an open SQLite connection. A separate
 * reader program delivers the whole Jet content as one byte stream, and only then does a
 * transaction begin in which the stream is decoded table by table. Tables that are absent,
 * unreadable or short become gaps in the result, while a broken stream or a failing SQL statement
 * throws and undoes everything. The stream has no way to resynchronise, so each value must be read
 * in exactly the order and type in which the reader wrote it.
 */
#include "jetimport.h"

#include "database.h"
#include "jetdump/jetdump.h"
#include "varnuerror.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace JetImport {
namespace {

// Long enough for any Jet file Varnu ever wrote; a reader that hangs on a damaged one ends.
constexpr int kReadTimeoutMs = 60000;

[[noreturn]] void fail(const QString& why) { throw VarnuError(ErrNo::JetImportFailed, why); }

// The first executable candidate wins: beside the program, then the libexec folder relative to it,
// then the paths fixed at build time. Since fail() never returns, no return is needed after it.
QString readerProgram()
{
    const QString name = QStringLiteral("varnu-jetdump");
    // applicationDirPath() needs an application object; without one the search starts in the
    // current directory.
    const QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    QStringList candidates{app + QLatin1Char('/') + name, app + QStringLiteral("/../libexec/varnu/") + name};
#ifdef VARNU_INSTALL_PREFIX
    candidates << QStringLiteral(VARNU_INSTALL_PREFIX "/libexec/varnu/") + name;
#endif
#ifdef VARNU_BUILD_RUNTIME_DIR
    candidates << QStringLiteral(VARNU_BUILD_RUNTIME_DIR "/") + name;
#endif
    for (const QString& c : candidates)
        if (QFileInfo(c).isExecutable())
            return QFileInfo(c).absoluteFilePath();
    fail(QStringLiteral("das Leseprogramm %1 fehlt").arg(name));
}

// Runs the reader on the Jet file; returns its stream. It runs as a program of its own so that
// a damaged file can at worst end the reader.
QByteArray readJet(const QString& mdbPath)
{
    QProcess p;
    p.setProgram(readerProgram());
    // The file comes first, then the table names, which is the argument order the reader expects.
    // It answers for them in the same order.
    p.setArguments(QStringList{mdbPath} + tables());
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted())
        fail(QStringLiteral("das Leseprogramm startet nicht: %1").arg(p.errorString()));
    // A one-time carry-over of a small file at start-up: a short blocking wait.
    if (!p.waitForFinished(kReadTimeoutMs)) {
        p.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        p.waitForFinished();
        fail(QStringLiteral("Zeitüberschreitung beim Lesen"));
    }
    const QString complaint = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (!complaint.isEmpty())
        qCWarning(lcDb).noquote() << "Jet reader:" << complaint;
    // Checked before the exit code, which means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit)
        fail(QStringLiteral("Lesefehler, die Datei ist beschädigt"));
    if (p.exitCode() != 0) {
        // The reader sends libmdb's messages to standard error as well and prints its own reason
        // last, so only the last line is shown to the user. The full text is in the log.
        const QString last = complaint.section(QLatin1Char('\n'), -1);
        fail(p.exitCode() == JetDump::kFailed && !last.isEmpty() ? last : QStringLiteral("Lesefehler"));
    }
    return p.readAllStandardOutput();
}

// The SQLite field names of a table, by lower-case name.
QHash<QString, QString> targetFields(QSqlDatabase db, const QString& table)
{
    // The key is lower case for the lookup, the value keeps SQLite's spelling for the INSERT. A
    // table the database does not have gives an empty record, and copyTable() then fails for want
    // of a matching field.
    QHash<QString, QString> names;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        names.insert(rec.fieldName(i).toLower(), rec.fieldName(i));
    return names;
}

// Copies the rows of one table from the stream; returns their number.
int copyTable(QDataStream& in, QSqlDatabase db, const QString& table)
{
    QStringList jetFields;
    in >> jetFields;
    if (in.status() != QDataStream::Ok)
        fail(QStringLiteral("unvollständige Daten der Tabelle %1").arg(table));
    const QHash<QString, QString> ours = targetFields(db, table);
    QStringList names, marks;
    QList<int> used; // positions in a Jet row
    for (int i = 0; i < jetFields.size(); ++i) {
        const QString target = ours.value(jetFields[i].toLower());
        if (target.isEmpty()) {
            qCWarning(lcDb) << "Jet field" << table << jetFields[i] << "has no place and is left out";
            continue;
        }
        names << Database::quoted(target);
        marks << QStringLiteral("?");
        // With Jet fields A, B, C and no place for B, used becomes {0, 2} and there are two marks:
        // value 0 is bound to the first and value 2 to the second.
        used << i;
    }
    if (used.isEmpty())
        fail(QStringLiteral("Tabelle %1 hat keines der erwarteten Felder").arg(table));

    // The existing rows go only once at least one field matches. This relies on the transaction of
    // copyInto(), whose rollback brings them back if a later row fails.
    QSqlQuery clear(db);
    if (!clear.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table)))
        fail(clear.lastError().text());
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoted(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        fail(insert.lastError().text());

    int rows = 0;
    for (;;) {
        // Each row is announced by true, and false ends the table. The status is checked first
        // because a cut-off stream also yields false and would pass for a regular end.
        bool more = false;
        in >> more;
        if (in.status() != QDataStream::Ok)
            fail(QStringLiteral("unvollständige Daten der Tabelle %1").arg(table));
        if (!more)
            break;
        QVariantList values;
        in >> values;
        // A row carries a value for every Jet field, including those left out, so the size is
        // compared with jetFields. This keeps the positions in used within range.
        if (in.status() != QDataStream::Ok || values.size() != jetFields.size())
            fail(QStringLiteral("unvollständige Daten der Tabelle %1").arg(table));
        for (int i = 0; i < used.size(); ++i)
            insert.bindValue(i, values[used[i]]);
        if (!insert.exec())
            fail(QStringLiteral("Tabelle %1: %2").arg(table, insert.lastError().text()));
        ++rows;
    }
    return rows;
}

} // namespace

QStringList tables()
{
    // The reader repeats these names as it was given them, whatever their case in the Jet file, so
    // copyInto() can compare them exactly.
    return {QStringLiteral("Default"), QStringLiteral("Optionen"), QStringLiteral("Schnittstelle"),
            QStringLiteral("Makro"), QStringLiteral("ZEBU")};
}

QString describe(const Gap& gap)
{
    // 7 copied of 10 recorded reads "7 von 10 Datensätzen übernommen"; 10 of 10 with a reason
    // reads "nach 10 Datensätzen abgebrochen", followed by the reason in brackets.
    const QString table = QStringLiteral("Tabelle „%1“").arg(gap.table);
    switch (gap.kind) {
    case Gap::Kind::Missing: return table + QStringLiteral(" fehlt");
    case Gap::Kind::Unreadable: return table + QStringLiteral(" ist nicht lesbar (%1)").arg(gap.reason);
    case Gap::Kind::Short: break;
    }
    // A file not closed properly may record fewer rows than it holds.
    QString text = gap.copied < gap.recorded
        ? table + QStringLiteral(": %1 von %2 Datensätzen übernommen").arg(gap.copied).arg(gap.recorded)
        : table + QStringLiteral(": nach %1 Datensätzen abgebrochen").arg(gap.copied);
    if (!gap.reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(gap.reason);
    return text;
}

Result copyInto(const QString& mdbPath, QSqlDatabase db)
{
    if (!QFileInfo(mdbPath).isReadable())
        fail(QStringLiteral("Datei nicht lesbar"));
    // The reader has finished before the transaction starts, so its failures leave the database
    // untouched and no lock is held while waiting for it.
    const QByteArray bytes = readJet(mdbPath);
    QDataStream in(bytes);
    // Must be the same version the reader sets, as the encoding of QVariant and other types
    // depends on it.
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // An empty or cut-off output ends here too, because the failed read leaves magic at 0.
    if (magic != JetDump::kMagic || version != JetDump::kVersion)
        fail(QStringLiteral("unbekannte Ausgabe des Leseprogramms"));

    Result result;
    if (!db.transaction())
        fail(db.lastError().text());
    try {
        QStringList seen;
        for (;;) {
            QString table;
            in >> table;
            // Must come before the test for an empty name: a stream that breaks off also gives an
            // empty string, which would look like the end mark.
            if (in.status() != QDataStream::Ok)
                fail(QStringLiteral("unvollständige Daten"));
            if (table.isEmpty())
                break;
            // A repeated table would delete the rows copied the first time.
            if (!tables().contains(table) || seen.contains(table))
                fail(QStringLiteral("unerwartete Tabelle %1").arg(table));
            seen << table;
            quint8 state = 0;
            in >> state;
            if (state == quint8(JetDump::TableState::Missing)) {
                qCWarning(lcDb) << "Jet file lacks table" << table << "- the delivered contents stay";
                result.gaps.append({table, Gap::Kind::Missing, {}, 0, 0});
                continue;
            }
            if (state == quint8(JetDump::TableState::Unreadable)) {
                QString why;
                in >> why;
                qCWarning(lcDb) << "Jet table" << table << "unreadable:" << why;
                result.gaps.append({table, Gap::Kind::Unreadable, why, 0, 0});
                continue;
            }
            if (state != quint8(JetDump::TableState::Found))
                fail(QStringLiteral("unbekannte Ausgabe des Leseprogramms"));
            // The recorded count stands before the field names that copyTable() reads first, and
            // the stop reason follows the false that ends its rows.
            quint32 recorded = 0;
            in >> recorded;
            const int rows = copyTable(in, db, table);
            QString stopped;
            in >> stopped;
            if (in.status() != QDataStream::Ok)
                fail(QStringLiteral("unvollständige Daten der Tabelle %1").arg(table));
            qCInfo(lcDb) << "Jet table" << table << rows << "of" << recorded << "rows";
            result.copied << table;
            // A file that was not closed properly may record too few rows, never too many.
            if (qint64(rows) < qint64(recorded) || !stopped.isEmpty())
                result.gaps.append({table, Gap::Kind::Short, stopped, qint64(recorded), rows});
        }
        // Without a single copied table the import counts as failed rather than as a result made
        // only of gaps.
        if (result.copied.isEmpty())
            fail(QStringLiteral("keine der Tabellen %1 lesbar").arg(tables().join(QStringLiteral(", "))));
        // A table the stream never mentioned is reported as missing, so each expected table is
        // either copied or listed as a gap.
        for (const QString& t : tables())
            if (!seen.contains(t))
                result.gaps.append({t, Gap::Kind::Missing, {}, 0, 0});
        if (!db.commit())
            fail(db.lastError().text());
    } catch (...) {
        // Reached by a failed commit as well; the caller gets the original exception with the
        // previous contents restored.
        db.rollback();
        throw;
    }
    return result;
}

} // namespace JetImport
