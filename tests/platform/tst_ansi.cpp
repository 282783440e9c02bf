/*
 * Checks that toAnsi() and fromAnsi() convert between QString and Windows-1252 bytes, with a
 * question mark for characters outside that code page.
 */
#include <QTest>

#include "platform/ansi.h"

class tst_ansi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void umlautsKeepTheirSingleByteCodes()
    {
        const QByteArray wire = toAnsi(QString::fromUtf8("Begrüßung ÄÖÜ"));
        QCOMPARE(wire, QByteArray("Begr\xfc\xdfung \xc4\xd6\xdc"));
        QCOMPARE(fromAnsi(wire), QString::fromUtf8("Begrüßung ÄÖÜ"));
    }
    void windows1252HighRange()
    {
        QCOMPARE(toAnsi(QString::fromUtf8("€")), QByteArray("\x80"));
        QCOMPARE(fromAnsi(QByteArray("\x80\x84")), QString::fromUtf8("€„"));
    }
    // Includes the five values that Windows-1252 leaves undefined, such as 0x81, and the zero
    // byte; they too have to come back unchanged.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(toAnsi(fromAnsi(all)), all);
    }
    void unmappableBecomesQuestionMark() { QCOMPARE(toAnsi(QString::fromUtf8("中")), QByteArray("?")); }
};

QTEST_APPLESS_MAIN(tst_ansi)
#include "tst_ansi.moc"
