/*
 * Runs Database::open() on Jet files placed in a temporary home directory and checks what arrives
 * in varnu.db. A test row starts with an empty home, writes its bytes there, opens the database
 * and reads it back through Recordset. The outcomes covered are a full carry-over, an unusable
 * file answered with a fresh database, and tables that arrive incomplete, where a callback may
 * accept or decline. Fixture values such as schnittstelle 2 differ from the delivered 1, which
 * tells imported data from defaults. The Jet file is hashed before and after, because opening must
 * leave it unchanged.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

namespace {

// VARNU_TEST_FIXTURES has to expand to a string literal, since it is joined to the file name by
// literal concatenation.
const QString kFixture = QStringLiteral(VARNU_TEST_FIXTURES "/legacy-varnu.mdb");
// Makro's data page lost, ZEBU's catalog entry renamed, Default's page map pointer wild.
const QString kDamaged = QStringLiteral(VARNU_TEST_FIXTURES "/damaged-varnu.mdb");

// An unreadable file gives an empty array, which can't equal a 32-byte SHA-256 value, so a Jet
// file that disappears after the first hash also shows up as a difference.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Failure to open looks the same as an empty file; init() relies on this when it checks that the
// fixture has contents.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray fixtureBytes() { return fileBytes(kFixture); }

constexpr int kPage = 4096;

} // namespace

class tst_jetimport : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    QString home(const QString& name) const { return m_home->filePath(name); }

    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // hashes or opens them. A failed check marks the test as failed but returns only from this
    // helper, not from the calling test.
    void placeJetFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(home(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

private Q_SLOTS:
    // Qt Test calls this before each data row, so no row finds a varnu.db left by an earlier one.
    // VARNU_HOME has to be set before the test calls Database::open().
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("VARNU_HOME", m_home->path().toUtf8());
        QVERIFY(!fixtureBytes().isEmpty());
    }
    void cleanup()
    {
        // The connection goes first, because the directory can't be removed on Windows while a
        // file in it is open.
        Database::close();
        m_home.reset();
    }

    // The upper-case row matters on file systems that tell case apart: the import must find
    // VARNU.MDB there as well.
    void fixtureIsCarriedOver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("varnu.mdb") << "varnu.mdb";
        QTest::newRow("copied from Windows") << "VARNU.MDB";
    }
    void fixtureIsCarriedOver()
    {
        QFETCH(QString, name);
        placeJetFile(name, fixtureBytes());
        // Taken before the open, so that any write to the source during the import changes the
        // later hash.
        const QByteArray before = fileHash(home(name));
        Database::open();
        QVERIFY(QFile::exists(home("varnu.db")));
        QCOMPARE(fileHash(home(name)), before);

        Recordset def("Default");
        QCOMPARE(def.RecordCount(), 1);
        QCOMPARE(def.Field("displayx").toString(), QString("240"));
        QCOMPARE(def.Field("displayy").toString(), QString("64"));
        QCOMPARE(def.Field("schnittstelle").toInt(), 2);

        Recordset opt("Optionen");
        QCOMPARE(opt.RecordCount(), 1);
        QCOMPARE(opt.Field("FensterMitZoomen").toInt(), 1);
        QCOMPARE(opt.Field("sofortsenden").toInt(), 0);
        QCOMPARE(opt.Field("rs485wait").toInt(), 300);
        QCOMPARE(opt.Field("rs485enable").toInt(), 0);
        QCOMPARE(opt.Field("BMPSchwarzschwelle").toLongLong(), 8421504LL);
        QCOMPARE(opt.Field("BMPinPixelabVer").toDouble(), 90500.0);
        QCOMPARE(opt.Field("ChecksumabVer").toDouble(), 90600.0);
        QCOMPARE(opt.Field(QString::fromUtf8("EEPromelegantlöschenabVer")).toDouble(), 90400.0);
        QCOMPARE(opt.Field("FirstRun").toInt(), 1);

        Recordset com("Schnittstelle");
        QCOMPARE(com.RecordCount(), 2);
        QCOMPARE(com.Field("ComNr").toString(), QString("Com 1"));
        QCOMPARE(com.Field("Baud1").toString(), QString("19200"));
        // A new Recordset stands on its first record, so one step reaches the second of the two.
        com.MoveNext();
        QCOMPARE(com.Field("satznr").toInt(), 2);
        QCOMPARE(com.Field("ComNr").toString(), QString("Com 3"));
        QCOMPARE(com.Field("Baud1").toString(), QString("9600  ")); // trailing blanks kept
        QCOMPARE(com.Field("Shake1").toString(), QString("RTS / CTS"));
        QCOMPARE(com.Field("RecCom2").toString(), QString("empfangen"));

        Recordset makro("Makro");
        QCOMPARE(makro.RecordCount(), 8);
        QStringList names;
        // The order of the names is checked too: records must arrive in the order in which the
        // fixture yields them.
        for (makro.MoveFirst(); !makro.Eof(); makro.MoveNext())
            names << makro.Field("Bezeichnung").toString();
        QCOMPARE(names,
                 QStringList({QString::fromUtf8("Begrüßung"), "Autostart", "O'Brien's Test", "Matrix 4x4", "AT Umlaute",
                              "Startbild", "Terminalmakro_M_007", "(neuer Name)"}));
        // The loop ended at Eof, where reading a field raises NoCurrentRecord, so the position is
        // reset first.
        makro.MoveFirst();
        QCOMPARE(makro.Field("Wert").toString(), QString("<ESC>GC<ESC>GTHallo Welt"));
        QCOMPARE(makro.Field("Nr_im_Display").toInt(), 5);
        // Null has to stay null here; "AT Umlaute" below is the counterpart with a stored 0. An
        // import that merged the two would fail one of the checks.
        QVERIFY(makro.Field("ausgang").isNull());

        // The apostrophe occurs in both the name and the value, so this covers quoting during the
        // import as well as in the search.
        QVERIFY(makro.FindFirst("Bezeichnung", "O'Brien's Test"));
        QCOMPARE(makro.Field("Wert").toString(), QString("it's quoted"));
        QCOMPARE(makro.Field("Nr_im_Display").toInt(), -1);

        QVERIFY(makro.FindFirst("Bezeichnung", "Matrix 4x4"));
        QCOMPARE(makro.Field("Typ").toString(), QString("MatrixTab"));
        QCOMPARE(makro.Field("ausgang").toInt(), 240);
        QCOMPARE(makro.Field("eingang").toInt(), 15);

        QVERIFY(makro.FindFirst("Bezeichnung", "AT Umlaute"));
        QVERIFY(!makro.Field("ausgang").isNull()); // 0, not null
        QCOMPARE(makro.Field("ausgang").toInt(), 0);
        QCOMPARE(makro.Field("eingang").toInt(), 0);

        QVERIFY(makro.FindFirst("Bezeichnung", "Startbild"));
        const QString memo = makro.Field("Wert").toString();
        QCOMPARE(memo.size(), 3000);
        // The repeated text is 29 characters long, so 103 * 29 = 2987, and 13 more make the 3000
        // checked above. Comparing the whole text also catches pieces joined in the wrong order.
        QCOMPARE(memo, QString("<ESC>GP 0, 63;<ESC>GL 239, 0;").repeated(103) + QString(13, 'x'));

        QVERIFY(makro.FindFirst("Bezeichnung", "(neuer Name)"));
        QVERIFY(makro.Field("Typ").isNull());
        QVERIFY(makro.Field("Wert").isNull());
        QCOMPARE(makro.Field("lfdNr").toInt(), 7);

        Recordset matrix("select * from Makro where typ = 'MatrixTab'");
        QCOMPARE(matrix.RecordCount(), 1);

        Recordset zebu("ZEBU");
        // The table keeps its stored order 3, 1, 7. The ordered view below yields 1, 3, 7, so its
        // first record is address 1 and its last is address 7.
        QList<int> stored;
        for (zebu.MoveFirst(); !zebu.Eof(); zebu.MoveNext())
            stored << zebu.Field("Adresse").toInt();
        QCOMPARE(stored, QList<int>({3, 1, 7}));
        Recordset ordered("select * from ZEBU Order by Adresse");
        QCOMPARE(ordered.Field("Bezeichnung").toString(), QString("Lager links"));
        // The two records hold opposite values in aktiv and Checksum, so swapped columns or a
        // constant result would be noticed.
        QVERIFY(ordered.Field("aktiv").toBool());
        QVERIFY(!ordered.Field("Checksum").toBool());
        ordered.MoveLast();
        QCOMPARE(ordered.Field("Bezeichnung").toString(), QString("(Anzeige Nr.7)"));
        QVERIFY(!ordered.Field("aktiv").toBool());
        QVERIFY(ordered.Field("Checksum").toBool());

        QCOMPARE(Recordset("ComGeraet").RecordCount(), 6);

        // Carried over once: the next start opens varnu.db and leaves the Jet file alone.
        Database::close();
        // With the source gone, the eight records read below can come only from varnu.db.
        QVERIFY(QFile::remove(home(name)));
        Database::open();
        QCOMPARE(Recordset("Makro").RecordCount(), 8);
    }

    // The rows break the file at different depths: no bytes, too few pages, half the contents,
    // foreign contents, and full length without a catalog page.
    void damagedJetFileGivesAFreshDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixtureBytes();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("first page only") << good.left(4096);
        QTest::newRow("cut after two pages") << good.left(8192);
        QTest::newRow("cut in the middle") << good.left(good.size() / 2);
        // 21 characters times 500 give 10500 bytes, more than two pages of 4096, so this row isn't
        // merely another file that is too short.
        QTest::newRow("not a Jet file") << QByteArray("Standard Jet DB? nein").repeated(500);
        QByteArray catalogGone = good;
        // Overwrites bytes 8192 to 12287 with the same number of zeros, so the pages behind them
        // keep their offsets.
        catalogGone.replace(2 * 4096, 4096, QByteArray(4096, '\0'));
        QTest::newRow("catalog page zeroed") << catalogGone;
    }
    void damagedJetFileGivesAFreshDatabase()
    {
        QFETCH(QByteArray, bytes);
        placeJetFile("varnu.mdb", bytes);
        const QByteArray before = fileHash(home("varnu.mdb"));
        // The exception is a report, not a failed start: open() throws after it has set up a
        // usable database, which the checks after the catch block depend on.
        try {
            Database::open();
            QFAIL("no report for a damaged Jet file");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::JetImportFailed);
            QVERIFY2(e.description.contains(QString::fromUtf8("konnte nicht übernommen werden")),
                     qPrintable(e.description));
            QVERIFY2(e.description.contains("varnu.mdb"), qPrintable(e.description));
        }
        QCOMPARE(fileHash(home("varnu.mdb")), before);
        // The import must not leave its intermediate file behind when it gives up.
        QVERIFY(!QFile::exists(home("varnu.db.neu")));

        // A working database with the delivered records.
        QVERIFY(Database::isOpen());
        QVERIFY(!Database::isReadOnly());
        Recordset def("Default");
        // The fixture holds 2 here, so 1 shows that the delivered record is in place and nothing
        // was taken from the damaged file.
        QCOMPARE(def.Field("schnittstelle").toInt(), 1);
        QCOMPARE(Recordset("Schnittstelle").RecordCount(), 2);
        Recordset makro("Makro");
        QCOMPARE(makro.RecordCount(), 0);
        // Adding one macro marks this database. A count of 1 after the restart means it was
        // reused; another fresh database would show 0, and another import attempt would throw.
        makro.AddNew();
        makro.setField("Bezeichnung", "neu");
        makro.Update();
        Database::close();

        // The next start uses that database without asking again.
        Database::open();
        QCOMPARE(Recordset("Makro").RecordCount(), 1);
        QCOMPARE(fileHash(home("varnu.mdb")), before);
    }

    // A table that does not come over whole is named; the user decides whether to go on.
    void damagedTablesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("named");   // parts of the message
        QTest::addColumn<QStringList>("missing"); // tables that keep the delivered contents
        const QByteArray good = fixtureBytes();
        QTest::newRow("damaged fixture") << fileBytes(kDamaged)
                                         << QStringList{QString::fromUtf8("Tabelle „Makro“: 0 von 8 Datensätzen"),
                                                        QString::fromUtf8("Tabelle „ZEBU“ fehlt"),
                                                        QString::fromUtf8("Tabelle „Default“ ist nicht lesbar")}
                                         << QStringList{"Default", "ZEBU"};
        // The page map pointer of Default names a row its page lacks: libmdb read through a
        // null pointer there; the reader now stops on it before libmdb is asked.
        QByteArray wildMap = good;
        // Changes the single byte 24 * 4096 + 55 = 98359. The cast is needed because QByteArray
        // holds char, and 212 lies outside the range of a signed one.
        wildMap[24 * kPage + 55] = char(212);
        QTest::newRow("wild page map pointer")
            << wildMap << QStringList{QString::fromUtf8("Tabelle „Default“ ist nicht lesbar")}
            << QStringList{"Default"};
        QByteArray lostPage = good;
        // Page 45 covers bytes 184320 to 188415. The replacement has the same length, so no other
        // page moves. The rows are gone, yet the message must still give the expected count of
        // three.
        lostPage.replace(45 * kPage, kPage, QByteArray(kPage, '\0'));
        QTest::newRow("data page lost") << lostPage
                                        << QStringList{QString::fromUtf8("Tabelle „ZEBU“: 0 von 3 Datensätzen")}
                                        << QStringList{};
        QByteArray tableGone = good;
        // The offset lies in page 14, at byte 2208 (14 * 4096 = 57344). One changed letter is
        // enough for Makro not to be found by name.
        tableGone[59552] = 'b'; // the catalog names it "Mbkro"
        QTest::newRow("table missing") << tableGone << QStringList{QString::fromUtf8("Tabelle „Makro“ fehlt")}
                                       << QStringList{"Makro"};
    }
    // The same file goes through three openings in turn: declined, accepted, and without a
    // callback. Each needs varnu.db to be absent at its start, otherwise the existing database
    // would be opened and nothing imported.
    void damagedTablesAreNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, named);
        QFETCH(QStringList, missing);
        placeJetFile("varnu.mdb", bytes);
        const QByteArray before = fileHash(home("varnu.mdb"));

        // Declined: nothing is created, the next start asks again.
        QStringList asked;
        // Collects the texts by reference, so the test can check how often it was asked and what
        // it was told.
        const auto decline = [&asked](const QString& text) {
            asked << text;
            return false;
        };
        try {
            Database::open({}, decline);
            QFAIL("a declined carry-over opened a database");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::JetImportIncomplete);
        }
        // All losses are gathered into one question; the damaged fixture has three of them and
        // still asks once.
        QCOMPARE(asked.size(), 1);
        for (const QString& part : named)
            QVERIFY2(asked.first().contains(part), qPrintable(asked.first()));
        QVERIFY2(asked.first().contains("varnu.mdb"), qPrintable(asked.first()));
        // Here JetImportIncomplete means that nothing was opened. The last part of this test gets
        // the same number with an open database, so callers can't tell the cases apart by the
        // number alone.
        QVERIFY(!Database::isOpen());
        QVERIFY(!QFile::exists(home("varnu.db")));
        QVERIFY(!QFile::exists(home("varnu.db.neu")));
        QCOMPARE(fileHash(home("varnu.mdb")), before);

        // Accepted: what could be read is there, the rest as delivered.
        Database::open({}, [](const QString&) { return true; });
        QVERIFY(Database::isOpen());
        QCOMPARE(fileHash(home("varnu.mdb")), before);
        // No row damages Optionen, so its value must come from the Jet file whatever happened to
        // the other tables.
        QCOMPARE(Recordset("Optionen").Field("BMPinPixelabVer").toDouble(), 90500.0);
        // A lost Default keeps the delivered 1, a carried one has the fixture's 2.
        QCOMPARE(Recordset("Default").Field("schnittstelle").toInt(), missing.contains("Default") ? 1 : 2);
        // ZEBU and Makro are judged by the messages, not by "missing", because a table reported
        // with 0 of its records isn't listed there but is empty all the same. The "data page lost"
        // row names ZEBU and expects 0 records, while "table missing" doesn't and expects 3.
        const bool zebuWhole = !named.join(' ').contains(QString::fromUtf8("„ZEBU“"));
        QCOMPARE(Recordset("ZEBU").RecordCount(), zebuWhole ? 3 : 0);
        const bool makroWhole = !named.join(' ').contains(QString::fromUtf8("„Makro“"));
        QCOMPARE(Recordset("Makro").RecordCount(), makroWhole ? 8 : 0);
        Database::close();

        // Without anybody to ask, the carry-over is taken and told afterwards.
        QVERIFY(QFile::remove(home("varnu.db")));
        try {
            Database::open();
            QFAIL("an incomplete carry-over went unreported");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::JetImportIncomplete);
            for (const QString& part : named)
                QVERIFY2(e.description.contains(part), qPrintable(e.description));
        }
        QVERIFY(Database::isOpen());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(tst_jetimport)
#include "tst_jetimport.moc"
