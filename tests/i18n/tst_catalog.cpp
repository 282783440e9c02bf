// The English catalog built into the program: exact texts, texts composed at run time, and
// what it must leave alone.
#include <QTest>

#include "i18n/catalog.h"
#include "i18n/language.h"

using i18n::Catalog;
using i18n::Language;
// Table-driven checks of the English catalog and of the choice of language. Known German texts
// must come back from translate() in exact English and be found by lookup(), while foreign data
// must yield no lookup result and pass through translate() unchanged. The language choice runs a
// stored code through languageFromCode() and then weighs it against a locale in resolveLanguage().
// The metatype declared here lets Language serve as the type of a test data column.
Q_DECLARE_METATYPE(i18n::Language)

class tst_catalog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failure here makes Qt Test skip all the other tests, so a catalog that did not load is
    // reported once instead of row by row.
    void initTestCase() { QVERIFY(Catalog::english().isLoaded()); }

    void translates_data()
    {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        QTest::newRow("menu") << "Datei"
                              << "File";
        QTest::newRow("umlauts") << QString::fromUtf8("Über...") << "About...";
        QTest::newRow("blanks kept") << " Makro "
                                     << " Macro ";
        // Two blanks in front and one behind must survive in just these numbers around the
        // translated word.
        QTest::newRow("blanks around a known text") << "  Datei "
                                                    << "  File ";
        // Only the text before " / " is translated; the tag behind it names a command and stays.
        QTest::newRow("failure with tag") << "Fehler beim EEPROM / cmdSetMakro"
                                          << "EEPROM error / cmdSetMakro";
        QTest::newRow("transport text with tag") << "keine Reaktion / cmdSetATTab"
                                                 << "no reaction / cmdSetATTab";
        // Several steps meet here: each line is translated on its own, the first one has a further
        // message after its colon, and that message carries a device path which must stay as it
        // is.
        QTest::newRow("lines of a composed message")
            << QString::fromUtf8("Die Verbindung zum Terminal ist unterbrochen: Das Gerät /dev/ttyUSB0 ist nicht mehr "
                                 "vorhanden (abgesteckt?).\nDie laufende Aktion wurde abgebrochen.")
            << "The connection to the terminal is broken: The device /dev/ttyUSB0 is gone (unplugged?).\n"
               "The running action was stopped.";
        // The quotation marks change to the English form, but the table name between them stays
        // Makro, although the same word is translated in a menu text.
        QTest::newRow("carry-over gap") << QString::fromUtf8("Tabelle „Makro“: 0 von 8 Datensätzen übernommen")
                                        << QString::fromUtf8("Table “Makro”: 0 of 8 records carried over");
        QTest::newRow("pattern") << "Tabelle Makro: disk I/O error"
                                 << "Table Makro: disk I/O error";
        // What follows the colon is itself a known text, so it is translated too instead of being
        // copied.
        QTest::newRow("pattern, German argument")
            << QString::fromUtf8("Die Terminals konnten nicht gespeichert werden: Der Datensatz ist gelöscht.")
            << "The terminals could not be saved: The record has been deleted.";
        // The quoted name looks like the German verb of the sentence and must still not be
        // translated.
        QTest::newRow("pattern, quoted name kept")
            << QString::fromUtf8("Makro 'Löschen' löschen ?") << QString::fromUtf8("Delete macro 'Löschen' ?");
        QTest::newRow("pattern, arguments reordered")
            << QString::fromUtf8("Das Bild ist zu groß (700 x 500 Pixel, höchstens 640 x 640).")
            << "The picture is too large (700 x 500 pixels, at most 640 x 640).";
        QTest::newRow("lines") << "Schnittstelle belegt\nkeine Reaktion"
                               << "Port in use\nno reaction";
        // The break is a line feed followed by a carriage return, and both must come through in
        // that order.
        QTest::newRow("line break with CR")
            << QString::fromUtf8("Übertragung erfolgreich. Update wird durchgeführt.\n\rBitte warten Sie bis das "
                                 "ZEBU neu gestartet ist.")
            << "Transmission successful. The update is being carried out.\n\rPlease wait until the ZEBU has "
               "restarted.";
    }
    void translates()
    {
        QFETCH(QString, german);
        QFETCH(QString, english);
        QCOMPARE(Catalog::english().translate(german), english);
        // translate() hands back its input when it knows no translation, so only lookup() tells a
        // known text from an unknown one.
        QVERIFY(Catalog::english().lookup(german).has_value());
    }

    // Numbers, terminal replies and names the user gave are not the catalog's.
    void leavesDataAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("number") << "4711";
        QTest::newRow("firmware") << "2.31-F512";
        QTest::newRow("sys info") << "ZEBU Grafik-Miniterminal, Firmware 2.31-F512, WIDTH=240\r\n";
        // Contains a word the catalog knows, but a text is not translated word by word.
        QTest::newRow("name") << "Mein Makro";
        // A tag with no message in front of it leaves nothing to translate.
        QTest::newRow("tag alone") << " / cmdSetMakro";
        QTest::newRow("empty") << "";
    }
    void leavesDataAlone()
    {
        QFETCH(QString, text);
        QVERIFY(!Catalog::english().lookup(text));
        QCOMPARE(Catalog::english().translate(text), text);
    }

    // A recognised stored code wins over the locale. Without one, an English locale gives English
    // and every other locale listed gives German, French and "C" included.
    void chooseLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("expected");
        QTest::newRow("none, en_US") << ""
                                     << "en_US" << Language::English;
        QTest::newRow("none, en_GB") << ""
                                     << "en_GB" << Language::English;
        QTest::newRow("none, de_DE") << ""
                                     << "de_DE" << Language::German;
        QTest::newRow("none, de_AT") << ""
                                     << "de_AT" << Language::German;
        QTest::newRow("none, fr_FR") << ""
                                     << "fr_FR" << Language::German;
        QTest::newRow("none, C") << ""
                                 << "C" << Language::German;
        // A code that is not recognised counts as none, so the locale decides.
        QTest::newRow("unknown value, en_US") << "xx"
                                              << "en_US" << Language::English;
        QTest::newRow("de, en_US") << "de"
                                   << "en_US" << Language::German;
        QTest::newRow("en, C") << "en"
                               << "C" << Language::English;
        // Blanks around the code and its letter case do not matter, and the stored choice
        // overrides the German locale.
        QTest::newRow("EN with blanks, de_DE") << " EN "
                                               << "de_DE" << Language::English;
    }
    void chooseLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(Language, expected);
        QCOMPARE(i18n::resolveLanguage(i18n::languageFromCode(stored), QLocale(locale)), expected);
    }
};

QTEST_MAIN(tst_catalog)
#include "tst_catalog.moc"
