/*
 * Checks how the database file is located, created, reopened, refused or opened for reading only,
 * and how Recordset and the script splitter behave on top of that. A test gets its own temporary
 * home through VARNU_HOME, set before the first open(), and the connection is closed before that
 * directory is removed. Several tests close and reopen to see what really reached the disk. Where
 * a file must stay untouched, its hash is taken before and after.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include "platform/database.h"
#include "platform/dbscript.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

namespace {

// Detects any changed byte, even where size and time stay the same. An unreadable file gives an
// empty array, which differs from every real digest of 32 bytes.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Returns the first value of a query. On failure the statement itself comes back as text, so a
// string comparison shows which query went wrong; through toInt() it reads as 0.
QVariant scalar(const QString& sql)
{
    QSqlQuery q(Database::connection());
    if (!q.exec(sql) || !q.next())
        return QVariant(QStringLiteral("<failed: %1>").arg(sql));
    return q.value(0);
}

} // namespace

class tst_database : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    // Depends on m_home, so it can be used from init() until cleanup() resets the pointer.
    QString dbPath() const { return m_home->filePath(QStringLiteral("varnu.db")); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // The variable belongs to the whole process. Setting it each time also undoes the
        // qunsetenv() in dataDirectoryWithoutVarnuHome().
        qputenv("VARNU_HOME", m_home->path().toUtf8());
    }
    void cleanup()
    {
        Database::close();
        // Gives back the write permission that the write-protection test takes away. Where no file
        // was created the call fails without consequence.
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
        m_home.reset();
    }

    void freshDatabaseHoldsTheDeliveredRecords()
    {
        // Checked first so that a missing schema script shows up as such and not as a puzzling
        // failure further down.
        QVERIFY(QFile::exists(QDir(Database::programDirectory()).filePath("data/schema.sql")));
        QCOMPARE(Database::dataDirectory(), QDir(m_home->path()).absolutePath());
        Database::open();
        QVERIFY(Database::isOpen());
        QVERIFY(!Database::isReadOnly());
        QVERIFY(QFile::exists(dbPath()));
        // Creating the database must not leave a second file with this suffix behind.
        QVERIFY(!QFile::exists(dbPath() + ".neu"));

        Recordset def("Default");
        QCOMPARE(def.RecordCount(), 1);
        QCOMPARE(def.Field("displayx").toString(), QString("240"));
        QCOMPARE(def.Field("displayy").toString(), QString("64"));
        QCOMPARE(def.Field("schnittstelle").toInt(), 1);

        Recordset opt("Optionen");
        QCOMPARE(opt.RecordCount(), 1);
        QCOMPARE(opt.Field("rs485wait").toInt(), 300);
        QCOMPARE(opt.Field("BMPSchwarzschwelle").toLongLong(), 8421504LL);
        QVERIFY(opt.Field("FirstRun").toBool());
        QVERIFY(!opt.Field("sofortsenden").toBool());
        QVERIFY(!opt.Field("rs485enable").toBool());
        QCOMPARE(opt.Field(QString::fromUtf8("EEPromelegantlöschenabVer")).toDouble(), 90400.0);
        // The same field with upper and lower case swapped, including ö and Ö. SQLite folds case
        // for ASCII letters alone, so the lookup cannot be left to it.
        QCOMPARE(opt.Field(QString::fromUtf8("eepromelegantLÖSCHENabver")).toDouble(), 90400.0);
        QVERIFY(opt.Field("BMPinPixelabVer").toDouble() > 90000);
        QVERIFY(opt.Field("ChecksumabVer").toDouble() > 90000);

        Recordset com("Schnittstelle");
        QCOMPARE(com.RecordCount(), 2);
        // Paired by position with the 13 names in fields; an entry added to one list needs its
        // partner in the other.
        const QStringList standard{"19200", "None", "8", "1",          "XOn / XOff", "16 k", "9600",
                                   "None",  "8",    "1", "XOn / XOff", "16 k",       "aus"};
        const QStringList fields{"Baud1",   "Parity1", "Bits1",    "StopBit1", "Shake1",  "Puffer1", "Baud2",
                                 "Parity2", "Bits2",   "Stopbit2", "Shake2",   "Puffer2", "RecCom2"};
        for (int satz = 1; satz <= 2; ++satz) {
            QCOMPARE(com.Field("satznr").toInt(), satz);
            QCOMPARE(com.Field("ComNr").toString(), QString("Com %1").arg(satz));
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(com.Field(fields[i]).toString(), standard[i]);
            // The recordset starts on the first record, so satz and the record advance together.
            com.MoveNext();
        }
        QCOMPARE(Recordset("Makro").RecordCount(), 0);
        QCOMPARE(Recordset("ZEBU").RecordCount(), 0);

        Recordset dev("ComGeraet");
        QCOMPARE(dev.RecordCount(), 6);
        QVERIFY(dev.FindFirst("ComNr", 1));
        QCOMPARE(dev.Field("Geraet").toString(), QString("/dev/ttyUSB0"));
        QVERIFY(dev.FindFirst("ComNr", 6));
        QCOMPARE(dev.Field("Geraet").toString(), QString("/dev/ttyS1"));
    }

    void changesSurviveReopening()
    {
        Database::open();
        {
            // The change goes through Edit(), setField() and Update() in that order, and the scope
            // ends the recordset before the connection is closed.
            Recordset opt("Optionen");
            opt.Edit();
            opt.setField("FirstRun", false);
            opt.Update();
        }
        Database::close();
        Database::open();
        QVERIFY(!Recordset("Optionen").Field("FirstRun").toBool());
    }

    void deviceTableIsAddedToAnOlderDatabaseOnce()
    {
        Database::open();
        // Dropping the table imitates a database made before it existed. The next open() has to
        // add it with its six rows and leave the macro "bleibt" alone.
        QVERIFY(QSqlQuery(Database::connection()).exec("DROP TABLE ComGeraet"));
        QVERIFY(QSqlQuery(Database::connection()).exec("INSERT INTO Makro (Bezeichnung) VALUES ('bleibt')"));
        Database::close();

        Database::open();
        QCOMPARE(scalar("SELECT count(*) FROM ComGeraet").toInt(), 6);
        QCOMPARE(scalar("SELECT Bezeichnung FROM Makro").toString(), QString("bleibt"));
        // A mapping the user removed stays removed.
        QVERIFY(QSqlQuery(Database::connection()).exec("DELETE FROM ComGeraet WHERE ComNr = 5"));
        Database::close();
        Database::open();
        // 6 - 1 = 5: the default rows come with the creation of the table and are not topped up on
        // later opens.
        QCOMPARE(scalar("SELECT count(*) FROM ComGeraet").toInt(), 5);
    }

    void dataDirectoryWithoutVarnuHome()
    {
        // Test mode points QStandardPaths at separate locations, away from the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("VARNU_HOME");
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(Database::dataDirectory(), QDir(perUser).absolutePath());

        // A varnu.db beside the executable makes the install portable.
        const QString portable = QDir(QCoreApplication::applicationDirPath()).filePath("varnu.db");
        // Guards a real database beside the executable, which the steps below would overwrite and
        // delete.
        QVERIFY(!QFile::exists(portable));
        {
            QFile f(portable);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString found = Database::dataDirectory();
        // Removed before the comparison, because a failed QCOMPARE returns at once and would leave
        // the file to steer later runs.
        QFile::remove(portable);
        QCOMPARE(found, QDir(QCoreApplication::applicationDirPath()).absolutePath());
        QStandardPaths::setTestModeEnabled(false);
    }

    void unusableFileIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray(8192, 'x');
        // SQLite itself takes a file of zero length for a new, empty database; here it has to be
        // reported as damaged.
        QTest::newRow("empty file") << QByteArray();
        // The length of 16 is given because the signature ends in a zero byte that a plain string
        // conversion would drop. With 4080 more bytes the file has 4096.
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
        // A marker, not file content: the test builds a real database for this row and cuts it.
        QTest::newRow("truncated") << QByteArray("truncate");
    }
    void unusableFileIsReportedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        if (content == "truncate") {
            // A real database cut in half, as after a full disk.
            Database::open();
            QSqlQuery q(Database::connection());
            QVERIFY(Database::connection().transaction());
            // 200 texts of 500 characters make about 100,000 characters, so half the file really
            // lacks pages that the other half refers to.
            for (int i = 0; i < 200; ++i) {
                q.prepare("INSERT INTO Makro (Bezeichnung, Wert) VALUES (?, ?)");
                q.addBindValue(QString("M%1").arg(i));
                q.addBindValue(QString(500, QChar('a' + i % 26)));
                QVERIFY(q.exec());
            }
            QVERIFY(Database::connection().commit());
            Database::close();
            QFile f(dbPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QFile f(dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Taken after the damage is done and before open() has seen the file.
        const QByteArray before = fileHash(dbPath());
        try {
            Database::open();
            // Reached if open() returns normally. QFAIL records the failure and returns; it does
            // not throw, so the handler below cannot swallow it.
            QFAIL("no error for an unusable database");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::DatabaseCorrupt);
            QVERIFY2(e.description.contains(QString::fromUtf8("beschädigt")), qPrintable(e.description));
        }
        QVERIFY(!Database::isOpen());
        QCOMPARE(fileHash(dbPath()), before);
        // The layer above keeps working and reports instead of crashing.
        try {
            Recordset rs("Optionen");
            QFAIL("a recordset without a database");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::NotOpen);
        }
    }

    void writeProtectedFileOpensForReadingOnly_data()
    {
        QTest::addColumn<bool>("folder"); // the folder is protected, not the file
        QTest::addColumn<QString>("told");
        QTest::newRow("file") << false << QString::fromUtf8("Die Datenbank %1 ist schreibgeschützt");
        QTest::newRow("folder") << true << QString::fromUtf8("Der Datenordner %1 ist schreibgeschützt");
    }
    void writeProtectedFileOpensForReadingOnly()
    {
        QFETCH(bool, folder);
        QFETCH(QString, told);
        // Creates the database first, since a protected folder would not let it come into being.
        Database::open();
        Database::close();
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // A directory without the execute bit cannot be entered at all, so that bit stays. SQLite
        // needs a journal beside the database to write, which is why a protected folder blocks
        // writing too.
        if (folder)
            QVERIFY(QFile::setPermissions(m_home->path(), readOnly | QFile::ExeOwner));
        else
            QVERIFY(QFile::setPermissions(dbPath(), readOnly));
        // Runs after a failed check as well; otherwise cleanup() could not empty the folder.
        const auto restore = qScopeGuard(
            [this] { QFile::setPermissions(m_home->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        const QByteArray before = fileHash(dbPath());
        try {
            Database::open();
            QFAIL("no report for a write-protected database");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::DatabaseReadOnly);
            const QString expected = told.arg(QDir::toNativeSeparators(folder ? m_home->path() : dbPath()));
            QVERIFY2(e.description.startsWith(expected), qPrintable(e.description));
        }
        // Unlike a damaged file, a protected one is reported by an exception and is open all the
        // same.
        QVERIFY(Database::isOpen());
        QVERIFY(Database::isReadOnly());
        Recordset def("Default");
        QCOMPARE(def.Field("displayx").toString(), QString("240"));
        // Every kind of write says why it cannot be done, before it starts.
        const QList<std::function<void()>> writes{[&def] { def.Edit(); }, [&def] { def.AddNew(); },
                                                  [&def] { def.Delete(); },
                                                  [] {
                                                      Database::requireWritable();
                                                  }};
        for (const auto& write : writes) {
            try {
                write();
                QFAIL("a write into a write-protected database");
            } catch (const VarnuError& e) {
                QCOMPARE(e.number, ErrNo::DatabaseReadOnly);
                QVERIFY2(e.description.contains(QString::fromUtf8("schreibgeschützt")), qPrintable(e.description));
            }
            // A refused Edit() or AddNew() must not leave the recordset in editing state.
            QVERIFY(!def.isEditing());
        }
        QCOMPARE(def.Field("displayx").toString(), QString("240"));
        Database::close();
        QCOMPARE(fileHash(dbPath()), before);
    }

    void scriptsSplitOutsideQuotesAndComments()
    {
        // Semicolons inside a comment, a string or a quoted name do not split, the doubled
        // apostrophe does not end the string, and -- inside quotes is text. The lone semicolon
        // gives no empty statement, and SELECT 1 counts without one.
        const QString sql = "-- a comment; with a semicolon\n"
                            "INSERT INTO Makro (Wert) VALUES ('<ESC>GP 0, 63;<ESC>GT it''s -- no comment');\n"
                            "CREATE TABLE \"a;b\" (x);  ;\n"
                            "SELECT 1";
        QCOMPARE(DbScript::split(sql),
                 QStringList({"INSERT INTO Makro (Wert) VALUES ('<ESC>GP 0, 63;<ESC>GT it''s -- no comment')",
                              "CREATE TABLE \"a;b\" (x)", "SELECT 1"}));
    }

    void missingDirectoryIsCreated()
    {
        // Neither a nor b exists yet, so both levels have to be created.
        const QString nested = m_home->filePath("a/b");
        qputenv("VARNU_HOME", nested.toUtf8());
        QCOMPARE(Database::dataDirectory(), QDir(nested).absolutePath());
        Database::open();
        QVERIFY(QFile::exists(nested + "/varnu.db"));
    }
};

QTEST_MAIN(tst_database)
#include "tst_database.moc"
