#pragma once
// A view over one record source (a table name or a fixed SELECT text) with a current record,
// as the pages use it. Field reads see the database as it is now; every write is one
// transaction. Failures throw VarnuError (3021 no current record, 3265 unknown field, ...).
// The source is a table name or "select * from <table> [where ...] [order by ...]", always a
// fixed text of the program (its condition becomes part of the SQL); without an order the
// records come in the order they were stored. As in the classic engine, MoveFirst and MoveLast
// on an empty view, MoveNext at Eof and MovePrevious at Bof throw 3021; a move drops an
// unfinished Edit/AddNew.
// Each write commits on its own (a few milliseconds on disk); a burst of writes belongs inside
// Database::connection().transaction() ... commit(), in which they nest.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class Recordset : public QObject {
    Q_OBJECT
public:
    // Opens the source on the program's database (Database::connection()).
    explicit Recordset(const QString& source, QObject* parent = nullptr);
    ~Recordset() override;

    QString source() const;
    void setSource(const QString& source); // re-reads; current record = first
    void Requery();                        // re-reads the source, keeps the current record if it still exists

    int RecordCount() const;
    bool Bof() const;
    bool Eof() const;
    bool hasCurrent() const { return !Bof() && !Eof(); }

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int AbsolutePosition() const; // 0-based, -1 without a current record
    void setAbsolutePosition(int pos);

    // A stable key of the current record (the row id).
    QVariant Bookmark() const;
    void setBookmark(const QVariant& bookmark);

    QStringList fieldNames() const;
    QVariant Field(const QString& name) const;                 // case-insensitive names
    void setField(const QString& name, const QVariant& value); // only in Edit/AddNew mode

    void Edit();
    void AddNew();
    // Saves the edited or new record; a new record becomes current and stays at the end of the
    // view until Requery. A failed Update keeps the edit, so it can be corrected or cancelled.
    void Update();
    void CancelUpdate();
    bool isEditing() const;
    void Delete(); // deletes the current record; current becomes the next one (Eof after the last)

    // Find-first by field value with a bound parameter; the current record moves to the match.
    // Text compares without regard to case; a null value finds null fields. No match leaves
    // the current record where it was.
    bool FindFirst(const QString& field, const QVariant& value);
    bool FindNext(const QString& field, const QVariant& value); // searches after the current record
    bool NoMatch() const;

    // Database::close() lets every recordset drop its prepared queries first.
    static void releaseQueries();

Q_SIGNALS:
    void aboutToMove(); // the current record is about to be left (bindings save their edits)
    void Reposition();  // the current record changed

private:
    void moveTo(int pos);
    bool find(const QString& field, const QVariant& value, int from);

    struct Impl;
    Impl* d;
};
