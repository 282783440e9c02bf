// The language option in table Optionen: new databases, databases from before the option,
// the reading before the database is opened, and a write-protected database.
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "i18n/languageoption.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"
#include "tests/support/errorof.h"

using i18n::Language;
using i18n::LanguageChoice;

// Lets a QVariant carry a LanguageChoice, which the choice column of storedAndRead_data() needs.
Q_DECLARE_METATYPE(LanguageChoice)

class tst_languageoption : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    QString dbPath() const { return m_home->filePath(QStringLiteral("varnu.db")); }

    // Turns the open database into one from before the option. A failing check here returns from
    // this helper alone, so the calling test would run on.
    static void dropField()
    {
        QSqlQuery q(Database::connection());
        QVERIFY2(q.exec("ALTER TABLE Optionen DROP COLUMN Sprache"), qPrintable(q.lastError().text()));
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // Set before Database::open(), because the tests look for varnu.db in this directory. A
        // new directory for each test and data row keeps one stored choice out of the next.
        qputenv("VARNU_HOME", m_home->path().toUtf8());
        Database::open();
    }
    void cleanup()
    {
        Database::close();
        // writeProtected() leaves the file read-only. The right to write comes back before the
        // directory is removed, since some systems refuse to delete a read-only file.
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
        m_home.reset();
    }

    void storedAndRead_data()
    {
        QTest::addColumn<bool>("oldDatabase");
        QTest::addColumn<LanguageChoice>("choice");
        QTest::newRow("new, English") << false << LanguageChoice(Language::English);
        QTest::newRow("new, German") << false << LanguageChoice(Language::German);
        QTest::newRow("new, as the system") << false << LanguageChoice();
        QTest::newRow("old, English") << true << LanguageChoice(Language::English);
        QTest::newRow("old, as the system") << true << LanguageChoice();
    }
    void storedAndRead()
    {
        QFETCH(bool, oldDatabase);
        QFETCH(LanguageChoice, choice);
        if (oldDatabase)
            dropField();
        // A missing field and an unset one must read the same: both give the default choice.
        QCOMPARE(i18n::storedLanguage(), LanguageChoice());
        // Counted after dropField(), so an old database starts one field short and storeLanguage()
        // has to add it.
        const int fields = Recordset("Optionen").fieldNames().size();
        i18n::storeLanguage(choice);
        QCOMPARE(i18n::storedLanguage(), choice);
        QCOMPARE(i18n::peekStoredLanguage(dbPath()), choice);
        // The other options stay as they were; an old database gained the one field.
        Recordset options("Optionen");
        QCOMPARE(options.RecordCount(), 1);
        QCOMPARE(options.fieldNames().size(), fields + (oldDatabase ? 1 : 0));
        QCOMPARE(options.Field("rs485wait").toInt(), 300);
        Database::close();
        QCOMPARE(i18n::peekStoredLanguage(dbPath()), choice);
        Database::open();
        QCOMPARE(i18n::storedLanguage(), choice);
    }

    void peekOfNoDatabase()
    {
        Database::close();
        QCOMPARE(i18n::peekStoredLanguage(m_home->filePath("missing.db")), LanguageChoice());
        QFile junk(m_home->filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is no database at all, just some bytes");
        junk.close();
        QCOMPARE(i18n::peekStoredLanguage(junk.fileName()), LanguageChoice());
        // On a closed database reading falls back to the default choice, while storing reports
        // NotOpen, so a choice is not lost silently.
        QCOMPARE(i18n::storedLanguage(), LanguageChoice()); // closed
        QCOMPARE(errorOf([] { i18n::storeLanguage(Language::English); }), ErrNo::NotOpen);
    }

    void writeProtected()
    {
        // German rather than the default, so that the later reads prove the value came from the
        // file.
        i18n::storeLanguage(Language::German);
        Database::close();
        QVERIFY(QFile::setPermissions(dbPath(), QFile::ReadOwner));
        // The open reports the protection, yet the next line reads German: the error must leave
        // the database readable.
        QCOMPARE(errorOf([] { Database::open(); }), ErrNo::DatabaseReadOnly);
        QCOMPARE(i18n::storedLanguage(), LanguageChoice(Language::German));
        QCOMPARE(errorOf([] { i18n::storeLanguage(Language::English); }), ErrNo::DatabaseReadOnly);
        QCOMPARE(i18n::storedLanguage(), LanguageChoice(Language::German));
    }
};

QTEST_MAIN(tst_languageoption)
#include "tst_languageoption.moc"
