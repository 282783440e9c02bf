/*
 * Checks the pure helpers of MakroTransfer and MakroViews by value: limits before a write, command
 * bytes sent to the terminal, decoding of its replies, generated names and record sources. Where a
 * test has a partner ending in _data, Qt Test runs that first and then calls the test once per
 * row. Replies are built with unit() and reply(), so the decoding tests share one framing of eight
 * bytes per character. No state passes between tests.
 */
#include <QTest>

#include "macros/makrotransfer.h"
#include "macros/makroviews.h"

using namespace MakroTransfer;

namespace {
// One character of an entry read as the terminal sends it: four characters, two hex digits,
// two more characters.
QByteArray unit(const char* hex) { return QByteArray("E?B ") + hex + ", "; }
QByteArray reply(std::initializer_list<const char*> hex)
{
    QByteArray r;
    for (const char* h : hex)
        r += unit(h);
    return r;
}
} // namespace

class tst_makrotransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lengthLimitCountsTheStoredText()
    {
        QVERIFY(!zuLang(QString(1023, u'x')));
        QVERIFY(zuLang(QString(1024, u'x')));
        // each placeholder counts five, although it goes out as one character
        QString placeholders = QStringLiteral("<ESC>").repeated(204) + QStringLiteral("abc");
        // 204 placeholders of five characters plus "abc" make 1020 + 3 = 1023. The size is checked
        // first so that the two calls below really sit on either side of the limit.
        QCOMPARE(placeholders.size(), 1023);
        QVERIFY(!zuLang(placeholders));
        QVERIFY(zuLang(placeholders + u'd'));
    }

    // Both writes ("aktualisieren"/"Makro übertragen" and the autostart macro) refuse by these.
    void preWriteChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString lang = QStringLiteral("Makro zu lang (max. 1024 Zeichen)");
        QTest::newRow("fits") << QString(1023, u'x') << QString();
        QTest::newRow("too long") << QString(1024, u'x') << lang;
        // 1023 characters plus chr(3) make 1024, so both refusals apply. The expected text fixes
        // that the length is reported first.
        QTest::newRow("too long wins over chr(3)") << QString(1023, u'x') + QChar(3) << lang;
        QTest::newRow("chr(3)") << QStringLiteral("a") + QChar(3) + QStringLiteral("b")
                                << QString::fromUtf8("Das Makro enthält das Zeichen chr(3), mit dem das Terminal ein "
                                                     "Makro beendet. Es wird nicht übertragen.");
    }
    void preWriteChecks()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(schreibHindernis(text).value_or(QString()), message);
    }

    void eepromNeedsTwentySpare_data()
    {
        QTest::addColumn<int>("laenge");
        // The column type must match the streamed type exactly, hence the LL suffix on the values
        // in the rows.
        QTest::addColumn<long long>("frei");
        QTest::addColumn<bool>("passt");
        QTest::newRow("80 of 100") << 80 << 100LL << true;
        QTest::newRow("81 of 100") << 81 << 100LL << false;
        QTest::newRow("no answer counts 0") << 1 << 0LL << false;
        // This row shows that the reserve is a fixed 20 and not a share of the free space: 0 + 20
        // exceeds 0, whereas 80 percent of 0 would still hold an empty text.
        QTest::newRow("empty text, no answer") << 0 << 0LL << false;
        QTest::newRow("large EEPROM") << 1023 << 32768LL << true;
    }
    void eepromNeedsTwentySpare()
    {
        QFETCH(int, laenge);
        QFETCH(long long, frei);
        QFETCH(bool, passt);
        QCOMPARE(passtInsEEprom(laenge, frei), passt);
    }

    void commandTexts()
    {
        QCOMPARE(schreibBefehl(5, QStringLiteral("AB<ESC>C")), QByteArray("<ESC>EWM5,AB<ESC>C\x03"));
        QCOMPARE(schreibBefehl(0, QStringLiteral("x")), QByteArray("<ESC>EWM0,x\x03"));
        QCOMPARE(ausfuehrBefehl(12), QByteArray("<ESC>ECM12;"));
        QCOMPARE(loeschBefehl(255), QByteArray("<ESC>EDM255;"));
        // The command ends with a raw escape byte between two hyphens, while the earlier escapes
        // go out as the placeholder text.
        QCOMPARE(leseBefehl(3, 7), QByteArray("<ESC>E?B3,7;<ESC>!E-\x1b-"));
    }

    void umlautsGoOutInTheAnsiCodePage()
    {
        // In this code page ü is FC, ß is DF and € is 80. The literal is split after \xdf because
        // the following "e" is a hex digit and would be read as part of the escape.
        QCOMPARE(schreibBefehl(1, QString::fromUtf8("Grüße €")),
                 QByteArray("<ESC>EWM1,Gr\xfc\xdf"
                            "e \x80\x03"));
        QCOMPARE(dekodiereEintrag(reply({"FC", "DF", "03"}), 3), QString::fromUtf8("üß"));
    }

    void endCharacterIsFound()
    {
        QVERIFY(!enthaeltEndeZeichen(QStringLiteral("<ESC>GC")));
        QVERIFY(enthaeltEndeZeichen(QStringLiteral("ab") + QChar(3) + QStringLiteral("cd")));
    }

    void macroNumber_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("nummer"); // -1: not a macro number
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("text") << "abc" << -1;
        QTest::newRow("number with letters") << "5x" << -1;
        QTest::newRow("minus one") << "-1" << -1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("255") << "255" << 255;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("whole fraction") << "12.0" << 12;
    }
    void macroNumber()
    {
        QFETCH(QString, feld);
        QFETCH(int, nummer);
        // An empty optional is mapped to -1, which cannot be mistaken for a result because
        // accepted numbers run from 0 to 255.
        const std::optional<int> n = makroNummer(feld);
        QCOMPARE(n.value_or(-1), nummer);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("text");
        // For types 2 and 3 the last decoded character is dropped, here 03. Type 1 returns it as
        // part of the text.
        QTest::newRow("macro loses its end character") << reply({"41", "42", "03"}) << 3 << "AB";
        QTest::newRow("string too") << reply({"41", "03"}) << 2 << "A";
        QTest::newRow("configuration keeps all") << reply({"41", "03"}) << 1 << QString("A\x03");
        QTest::newRow("escape becomes placeholder") << reply({"1B", "47", "43", "03"}) << 3 << "<ESC>GC";
        QTest::newRow("lower-case hex") << reply({"6a", "03"}) << 3 << "j";
        QTest::newRow("short reply") << QByteArray("abc") << 3 << "";
        // Two full units give "AB", and the three left-over bytes still count as one character, a
        // NUL. The explicit length 3 keeps that NUL in the expected string.
        QTest::newRow("odd tail") << reply({"41", "42"}) + "xyz" << 1 << QString::fromLatin1("AB\0", 3);
        QTest::newRow("not hex gives 0") << reply({"G1", "41"}) << 1 << QString::fromLatin1("\0A", 2);
        // Reading stops at the first character that is not hex, so "4G" gives 4. Written in one
        // piece, "\x04A" would be the single character 4A.
        QTest::newRow("one hex digit") << reply({"4G", "41"}) << 1
                                       << QString("\x04"
                                                  "A");
    }
    void decode()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, typ);
        QFETCH(QString, text);
        QCOMPARE(dekodiereEintrag(antwort, typ), text);
    }

    void longReplyDecodesAsFarAsReceived()
    {
        QByteArray r;
        for (int i = 0; i < 260; ++i)
            r += unit("61");
        // 260 units of eight bytes are 2080 bytes. This guards the premise that the reply counts
        // as long; type 3 then drops the last of 260 characters, leaving 259.
        QVERIFY(r.size() >= LangeAntwort);
        QCOMPARE(dekodiereEintrag(r, 3), QString(259, u'a'));
    }

    void generatedNames()
    {
        // The kind contributes its first letter and the number is padded to three digits. Larger
        // numbers are not cut, as 1000 below shows.
        QCOMPARE(terminalName(QStringLiteral("Terminalmakro"), QStringLiteral("Makro"), 7),
                 QStringLiteral("Terminalmakro_M_007"));
        QCOMPARE(terminalName(QStringLiteral("T"), QStringLiteral("Bitmap"), 255), QStringLiteral("T_B_255"));
        QCOMPARE(terminalName(QStringLiteral("T"), QStringLiteral("String"), 1000), QStringLiteral("T_S_1000"));
    }

    void viewsByFilter()
    {
        QCOMPARE(MakroViews::recordSource(0), QStringLiteral("Makro"));
        QCOMPARE(MakroViews::recordSource(5), QStringLiteral("select * from Makro where typ = 'Terminal'"));
        QCOMPARE(MakroViews::matrixTables(), QStringLiteral("select * from Makro where typ = 'MatrixTab'"));
        // An index without a filter of its own falls back to the whole table, the same source as
        // index 0.
        QCOMPARE(MakroViews::recordSource(9), QStringLiteral("Makro"));
    }
};

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_makrotransfer)
#include "tst_makrotransfer.moc"
