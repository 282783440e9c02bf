#pragma once
// A view over one record source (a table name or a fixed SELECT text) with a current record,
// as the pages use it. Field reads see the database as it is now; every write is one
// transaction. Failures throw VarnuError (3021 no current record, 3265 unknown field, ...).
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
    QVariant Field(const QString& name) const; // case-insensitive names
    void setField(const QString& name, const QVariant& value); // only in Edit/AddNew mode

    void Edit();
    void AddNew();
    void Update(); // saves the edited or new record; a new record becomes current
    void CancelUpdate();
    bool isEditing() const;
    void Delete(); // deletes the current record; current becomes the next one

    // Find-first by field value with a bound parameter; the current record moves to the match.
    bool FindFirst(const QString& field, const QVariant& value);
    bool NoMatch() const;

Q_SIGNALS:
    void Reposition(); // the current record changed

private:
    struct Impl;
    Impl* d;
};
