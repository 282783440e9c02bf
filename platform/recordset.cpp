/*
 * Gives a record-by-record view of one SQLite table, with a current record and buffered writing.
 * Opening reads just the row ids into keys; the position is an index into that list, and field
 * values are fetched by row id on demand. A write runs from Edit or AddNew through setField, which
 * fills buffer, to Update; moving or CancelUpdate drops the buffer. moveTo emits aboutToMove
 * before the buffer is dropped and Reposition once the new position is set. Live recordsets are
 * registered in one shared set, through which releaseQueries reaches their prepared queries.
 */
#include "recordset.h"

#include "database.h"
#include "varnuerror.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <cmath>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

enum class Kind { Text, Integer, Real, Boolean };

struct Column {
    QString name;
    Kind kind = Kind::Text;
};

[[noreturn]] void throwError(int number, const QString& text) { throw VarnuError(number, text); }

[[noreturn]] void noCurrent() { throwError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz.")); }

// Goes by parts of the declared type, and the first match wins: BOOLEAN gives Boolean, BIGINT
// Integer, DOUBLE Real. A type with none of these parts, such as VARCHAR or DATE, is treated as
// text.
Kind kindOf(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("BOOL")))
        return Kind::Boolean;
    if (t.contains(QLatin1String("INT")))
        return Kind::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUM")))
        return Kind::Real;
    return Kind::Text;
}

[[noreturn]] void mismatch(const QString& field, const QVariant& v)
{
    throwError(ErrNo::TypeMismatch,
               QStringLiteral("Datentypen unverträglich: '%1' passt nicht in das Feld %2").arg(v.toString(), field));
}

// The stored form of a value for a field: yes/no as 0/1, numbers from their text, empty text
// in a number field as null (the classic engine refused such text; the bound edit fields of
// the pages hand over text).
QVariant storedValue(const Column& c, const QVariant& v)
{
    const bool isText = v.typeId() == QMetaType::QString;
    switch (c.kind) {
    case Kind::Boolean: {
        if (v.isNull())
            return 0;
        if (isText) {
            // Empty text counts as no. A number in text form counts as yes unless it is 0, so "-1"
            // gives 1, while a word such as "ja" is a type mismatch.
            const QString s = v.toString().trimmed().toLower();
            if (s.isEmpty() || s == QLatin1String("false") || s == QLatin1String("falsch"))
                return 0;
            if (s == QLatin1String("true") || s == QLatin1String("wahr"))
                return 1;
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok)
                mismatch(c.name, v);
            return d != 0 ? 1 : 0;
        }
        return v.toBool() ? 1 : 0;
    }
    case Kind::Integer:
    case Kind::Real: {
        if (v.isNull())
            return QVariant();
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        double d = 0;
        bool ok = false;
        if (isText) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            d = s.toDouble(&ok);
        } else {
            d = v.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d))
            mismatch(c.name, v);
        // llround takes halves away from zero: 2.5 is stored as 3 and -2.5 as -3.
        if (c.kind == Kind::Integer)
            return qlonglong(std::llround(d));
        return d;
    }
    case Kind::Text:
        if (v.isNull())
            return QVariant();
        return v.toString();
    }
    return v;
}

// Every write runs inside its own savepoint, so it nests in a transaction of the caller.
class Savepoint {
public:
    explicit Savepoint(QSqlDatabase db) : m_db(db)
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SAVEPOINT varnu_rs")))
            fail(q.lastError());
    }
    // Acts on an early return or an exception before commit. ROLLBACK TO undoes the changes but
    // leaves the savepoint on the stack, so RELEASE has to follow.
    ~Savepoint()
    {
        if (!m_done) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK TO varnu_rs"));
            q.exec(QStringLiteral("RELEASE varnu_rs"));
        }
    }
    void commit()
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("RELEASE varnu_rs")))
            fail(q.lastError());
        m_done = true;
    }
    // On a read-only database every failure passed in here is reported as DatabaseReadOnly,
    // whatever text SQLite gave.
    [[noreturn]] static void fail(const QSqlError& e)
    {
        if (Database::isReadOnly())
            throwError(ErrNo::DatabaseReadOnly,
                       QStringLiteral("Aktualisieren nicht möglich; Datenbank oder Objekt ist schreibgeschützt."));
        throwError(ErrNo::SqlFailed, QStringLiteral("Der Datensatz kann nicht gespeichert werden: %1").arg(e.text()));
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace

// keys and pos make up the view; mode, buffer and editKey describe the pending write. byLower and
// buffer refer to columns by index, and read uses the same index on a SELECT * row, so columns has
// to keep the table's own order.
struct Recordset::Impl {
    QString source;
    QString table;
    QString where; // " where ..." of a SELECT text, or empty
    QString order; // "ORDER BY ..." including the row id as the last key
    QVector<Column> columns;
    QHash<QString, int> byLower;
    QVector<qlonglong> keys;
    int pos = 0; // -1 before the first record, keys.size() after the last
    enum class Mode { None, Editing, Adding } mode = Mode::None;
    QHash<int, QVariant> buffer; // column index -> value being written
    // Row id of the record Edit was called on; Update writes to this row.
    qlonglong editKey = 0;
    bool noMatch = false;
    mutable std::optional<QSqlQuery> rowQuery; // dropped when the database closes

    QSqlDatabase db() const
    {
        QSqlDatabase d = Database::connection();
        if (!d.isOpen())
            throwError(ErrNo::NotOpen, QStringLiteral("Die Datenbank ist nicht geöffnet."));
        return d;
    }

    bool current() const { return pos >= 0 && pos < keys.size(); }

    int column(const QString& name) const
    {
        const auto it = byLower.constFind(name.toLower());
        if (it == byLower.constEnd())
            throwError(ErrNo::ItemNotFound,
                       QStringLiteral("Das Element '%1' wurde in dieser Auflistung nicht gefunden.").arg(name));
        return it.value();
    }

    // Accepts a plain table name, one in square brackets, or "select * from" with an optional
    // rest. "select * from Kunden where Ort = 'X' order by Name;" gives the table Kunden, the
    // condition " where Ort = 'X'" and the order " ORDER BY Name, rowid". The members are assigned
    // at the very end, so a failed parse leaves them as they were.
    void parse(const QString& text)
    {
        static const QRegularExpression select(QStringLiteral(R"(^\s*select\s+\*\s+from\s+["\[]?(\w+)["\]]?(.*)$)"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption
                                                   | QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\s+(.*)$)"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
        QString name = text.trimmed();
        QString tail;
        if (const auto m = select.match(name); m.hasMatch()) {
            name = m.captured(1);
            tail = m.captured(2).trimmed();
            if (tail.endsWith(QLatin1Char(';')))
                tail.chop(1);
        } else if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) {
            name = name.mid(1, name.size() - 2);
        }
        QString orderKeys;
        if (const auto m = orderBy.match(tail); m.hasMatch()) {
            // Without the row id as last key, records with equal sort values could change places
            // between two readings.
            orderKeys = m.captured(1).trimmed() + QStringLiteral(", rowid");
            tail = tail.left(m.capturedStart()).trimmed();
        } else {
            orderKeys = QStringLiteral("rowid");
        }

        const QSqlDatabase d = db();
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoted(name))))
            throwError(ErrNo::SqlFailed, q.lastError().text());
        QVector<Column> cols;
        QHash<QString, int> lower;
        while (q.next()) {
            Column c{q.value(1).toString(), kindOf(q.value(2).toString())};
            lower.insert(c.name.toLower(), int(cols.size()));
            cols.push_back(c);
        }
        if (cols.isEmpty())
            throwError(ErrNo::TableNotFound,
                       QStringLiteral("Die Eingabetabelle oder Abfrage '%1' wurde nicht gefunden.").arg(name));
        source = text;
        table = name;
        where = tail.isEmpty() ? QString() : QLatin1Char(' ') + tail;
        order = QStringLiteral(" ORDER BY ") + orderKeys;
        columns = cols;
        byLower = lower;
    }

    // The list is built aside and assigned after the query ran, so a failing query keeps the old
    // keys. Rows that others add later do not appear until the keys are read again.
    void readKeys()
    {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT rowid FROM %1%2%3").arg(Database::quoted(table), where, order)))
            throwError(ErrNo::SqlFailed,
                       QStringLiteral("Die Abfrage '%1' ist fehlerhaft: %2").arg(source, q.lastError().text()));
        QVector<qlonglong> k;
        while (q.next())
            k.push_back(q.value(0).toLongLong());
        keys = k;
    }

    // Takes a value buffered by setField first, then the defaults of a record being added (0 for
    // Boolean, null otherwise), then the stored row. A record being added has no row yet, which is
    // why the check for a current one comes after these cases.
    QVariant read(int col) const
    {
        if (mode != Mode::None && buffer.contains(col))
            return buffer.value(col);
        if (mode == Mode::Adding)
            return columns[col].kind == Kind::Boolean ? QVariant(0) : QVariant();
        if (!current())
            noCurrent();
        // Read afresh every time (other views may have written), through one prepared query.
        if (!rowQuery) {
            rowQuery.emplace(db());
            if (!rowQuery->prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Database::quoted(table)))) {
                const QString why = rowQuery->lastError().text();
                // A query that failed to prepare must not stay behind: the next read would take it
                // for a prepared one.
                rowQuery.reset();
                throwError(ErrNo::SqlFailed, why);
            }
        }
        QSqlQuery& q = *rowQuery;
        q.bindValue(0, keys[pos]);
        if (!q.exec())
            throwError(ErrNo::SqlFailed, q.lastError().text());
        const bool found = q.next();
        const QVariant v = found ? q.value(col) : QVariant();
        q.finish(); // no read left open on the file
        // The key was read earlier; the row may have been deleted through another view since then.
        if (!found)
            throwError(ErrNo::RecordDeleted, QStringLiteral("Der Datensatz ist gelöscht."));
        return v;
    }

    void cancel()
    {
        mode = Mode::None;
        buffer.clear();
    }
};

namespace {
QSet<Recordset*>& liveRecordsets()
{
    static QSet<Recordset*> all;
    return all;
}
} // namespace

Recordset::Recordset(const QString& source, QObject* parent) : QObject(parent), d(new Impl)
{
    try {
        d->parse(source);
        d->readKeys();
        d->pos = 0;
    } catch (...) {
        // The destructor does not run when the constructor throws, so d is freed here.
        // Registration comes last, so a recordset that failed to open never enters the live set.
        delete d;
        throw;
    }
    liveRecordsets().insert(this);
}

Recordset::~Recordset()
{
    liveRecordsets().remove(this);
    delete d;
}

// The recordsets stay usable: read prepares its query again when it finds none.
void Recordset::releaseQueries()
{
    for (Recordset* rs : std::as_const(liveRecordsets()))
        rs->d->rowQuery.reset();
}

QString Recordset::source() const { return d->source; }

void Recordset::setSource(const QString& source)
{
    Q_EMIT aboutToMove();
    // The new source is built in a separate Impl, so a bad one throws while the old view is still
    // in place. The assignment also drops a pending write and the query prepared for the old
    // table.
    Impl fresh;
    fresh.parse(source);
    fresh.readKeys();
    fresh.pos = 0;
    *d = fresh;
    Q_EMIT Reposition();
}

// Finds the record again by its row id, since its index may have changed. If the row is no longer
// in the view, the position goes to the first record.
void Recordset::Requery()
{
    Q_EMIT aboutToMove();
    const bool had = d->current();
    const qlonglong key = had ? d->keys[d->pos] : 0;
    d->cancel();
    d->readKeys();
    d->pos = had && d->keys.contains(key) ? int(d->keys.indexOf(key)) : 0;
    Q_EMIT Reposition();
}

int Recordset::RecordCount() const { return int(d->keys.size()); }
bool Recordset::Bof() const { return d->keys.isEmpty() || d->pos < 0; }
bool Recordset::Eof() const { return d->keys.isEmpty() || d->pos >= d->keys.size(); }

// aboutToMove goes out before cancel so that a listener can still save the pending write. The
// position is not checked here; the callers do that.
void Recordset::moveTo(int pos)
{
    Q_EMIT aboutToMove();
    d->cancel();
    d->pos = pos;
    Q_EMIT Reposition();
}

void Recordset::MoveFirst()
{
    if (d->keys.isEmpty())
        noCurrent();
    moveTo(0);
}

void Recordset::MoveLast()
{
    if (d->keys.isEmpty())
        noCurrent();
    moveTo(int(d->keys.size()) - 1);
}

void Recordset::MoveNext()
{
    // One step beyond the last record is allowed and leads to Eof; the call after that throws.
    if (Eof())
        noCurrent();
    moveTo(d->pos + 1);
}

void Recordset::MovePrevious()
{
    if (Bof())
        noCurrent();
    moveTo(d->pos - 1);
}

int Recordset::AbsolutePosition() const { return d->current() ? d->pos : -1; }

void Recordset::setAbsolutePosition(int pos)
{
    if (pos < 0 || pos >= d->keys.size())
        throwError(ErrNo::InvalidArgument, QStringLiteral("Ungültiges Argument."));
    moveTo(pos);
}

// A bookmark is the row id and not the index, so it still works after Requery as long as the row
// is in the view.
QVariant Recordset::Bookmark() const
{
    if (!d->current())
        noCurrent();
    return d->keys[d->pos];
}

void Recordset::setBookmark(const QVariant& bookmark)
{
    const qsizetype i = bookmark.isValid() ? d->keys.indexOf(bookmark.toLongLong()) : -1;
    if (i < 0)
        throwError(ErrNo::InvalidBookmark, QStringLiteral("Ungültiges Lesezeichen."));
    moveTo(int(i));
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const Column& c : d->columns)
        names << c.name;
    return names;
}

QVariant Recordset::Field(const QString& name) const { return d->read(d->column(name)); }

// The value is converted here, so a type mismatch shows at the assignment and not at Update.
// Setting a field twice keeps the later value.
void Recordset::setField(const QString& name, const QVariant& value)
{
    const int col = d->column(name);
    if (d->mode == Impl::Mode::None)
        throwError(ErrNo::UpdateWithoutEdit, QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit."));
    d->buffer.insert(col, storedValue(d->columns[col], value));
}

// cancel clears what an earlier Edit or AddNew left, so a second Edit loses the fields already
// set.
void Recordset::Edit()
{
    Database::requireWritable();
    if (!d->current())
        noCurrent();
    d->cancel();
    d->mode = Impl::Mode::Editing;
    d->editKey = d->keys[d->pos];
}

void Recordset::AddNew()
{
    Database::requireWritable();
    if (d->mode == Impl::Mode::None)
        Q_EMIT aboutToMove(); // a binding saves its edits before the record is left
    d->cancel();
    // pos keeps its value, so after CancelUpdate the former record is current again.
    d->mode = Impl::Mode::Adding;
}

// Writes just the buffered fields. mode and buffer are cleared only after the commit, so when a
// statement fails the caller can correct a value and call Update again; the savepoint takes back
// the failed attempt.
void Recordset::Update()
{
    if (d->mode == Impl::Mode::None)
        throwError(ErrNo::UpdateWithoutEdit, QStringLiteral("Update oder CancelUpdate ohne AddNew oder Edit."));
    QSqlDatabase db = d->db();
    QStringList names;
    QVariantList values;
    for (auto it = d->buffer.cbegin(); it != d->buffer.cend(); ++it) {
        names << Database::quoted(d->columns[it.key()].name);
        values << it.value();
    }
    QSqlQuery q(db);
    Savepoint sp(db);
    if (d->mode == Impl::Mode::Editing) {
        if (names.isEmpty()) {
            d->cancel();
            return;
        }
        // The fields a and b give "SET a = ?, b = ?": the join supplies the inner marks, the fixed
        // text the last one. Values are bound in the same order, the row id at the end.
        q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                      .arg(Database::quoted(d->table), names.join(QStringLiteral(" = ?, "))));
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.addBindValue(d->editKey);
        if (!q.exec())
            Savepoint::fail(q.lastError());
        if (q.numRowsAffected() == 0)
            throwError(ErrNo::RecordDeleted, QStringLiteral("Der Datensatz ist gelöscht."));
        q.finish();
        sp.commit();
        d->cancel();
        return;
    }
    if (names.isEmpty()) {
        // SQLite does not accept an INSERT with an empty column list, so a record without set
        // fields needs this form.
        q.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoted(d->table)));
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::quoted(d->table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    if (!q.exec())
        Savepoint::fail(q.lastError());
    const qlonglong key = q.lastInsertId().toLongLong();
    q.finish();
    sp.commit();
    d->cancel();
    // As in the classic dynaset, an added record stays at the end of the view until it is
    // read again, whether or not it matches the view's condition.
    d->keys.push_back(key);
    d->pos = int(d->keys.size()) - 1;
    Q_EMIT Reposition();
}

void Recordset::CancelUpdate() { d->cancel(); }

bool Recordset::isEditing() const { return d->mode != Impl::Mode::None; }

void Recordset::Delete()
{
    Database::requireWritable();
    if (!d->current())
        noCurrent();
    d->cancel();
    QSqlDatabase db = d->db();
    {
        Savepoint sp(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoted(d->table)));
        q.addBindValue(d->keys[d->pos]);
        if (!q.exec())
            Savepoint::fail(q.lastError());
        q.finish();
        sp.commit();
    }
    // pos is not changed: it now points at the following record, or past the end (Eof) if the last
    // one was deleted.
    d->keys.remove(d->pos);
    Q_EMIT Reposition();
}

// Asks the database which rows match, then walks keys from the given index, so the hit is the next
// one in the order of the view and rows outside the view do not count.
bool Recordset::find(const QString& field, const QVariant& value, int from)
{
    const int col = d->column(field);
    const Column& c = d->columns[col];
    // Numbers and yes/no values are converted as for storing, so "5" finds 5 in an Integer field.
    // Empty text for a number field becomes null and finds records where the field is null.
    const QVariant v = c.kind == Kind::Text || value.isNull() ? value : storedValue(c, value);
    QSqlQuery q(d->db());
    q.setForwardOnly(true);
    const QString name = Database::quoted(c.name);
    if (v.isNull()) {
        // In SQL a comparison with null by = is true for no row, hence the separate IS NULL.
        q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 IS NULL").arg(Database::quoted(d->table), name));
    } else {
        q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(Database::quoted(d->table), name));
        q.addBindValue(c.kind == Kind::Text ? QVariant(v.toString()) : v);
    }
    if (!q.exec())
        throwError(ErrNo::SqlFailed, q.lastError().text());
    QSet<qlonglong> hits;
    while (q.next())
        hits.insert(q.value(0).toLongLong());
    for (int i = qMax(0, from); i < d->keys.size(); ++i) {
        if (hits.contains(d->keys[i])) {
            d->noMatch = false;
            moveTo(i);
            return true;
        }
    }
    // A failed search leaves the position and a pending write alone and sends no signal.
    d->noMatch = true;
    return false;
}

bool Recordset::FindFirst(const QString& field, const QVariant& value) { return find(field, value, 0); }

bool Recordset::FindNext(const QString& field, const QVariant& value)
{
    // Without a current record the search starts at the first one.
    return find(field, value, d->current() ? d->pos + 1 : 0);
}

bool Recordset::NoMatch() const { return d->noMatch; }
