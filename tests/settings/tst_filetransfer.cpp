/*
 * Checks how a text is cut into pieces of at most 100 bytes for sending, how the answer to an
 * update is judged, and how long to wait for the line to drain. SplitTransferPieces works on the
 * whole text and serves as the reference for TransferPieceReader, which takes the same text from a
 * device. The local expand() replaces the placeholder in each piece separately, which shows
 * whether a cut went through one. Each test builds its own data and nothing is carried from one to
 * the next.
 */
#include <QTest>

#include <QBuffer>

#include "settings/filetransfer.h"
#include "settings/transferreader.h"

namespace {
// What the transport does to each piece.
QByteArray expand(QByteArray text) { return text.replace("<ESC>", "\x1b"); }
} // namespace

class tst_filetransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pieceSizes_data()
    {
        // The maximum fits size / 100 + 1 in whole numbers and is not the count of pieces: 200
        // bytes make two pieces but a maximum of 3, and an empty text has no piece but a maximum
        // of 1.
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<int>("maximum");
        QTest::newRow("250 bytes") << 250 << QList<int>{100, 100, 50} << 3;
        QTest::newRow("empty") << 0 << QList<int>{} << 1;
        QTest::newRow("exactly 200") << 200 << QList<int>{100, 100} << 3;
        QTest::newRow("99") << 99 << QList<int>{99} << 1;
    }
    void pieceSizes()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, pieces);
        QFETCH(int, maximum);
        const QByteArray text(size, 'a');
        QList<int> got;
        for (const QByteArray& p : SplitTransferPieces(text))
            got << int(p.size());
        QCOMPARE(got, pieces);
        QCOMPARE(TransferProgressMaximum(size), maximum);
    }

    // A placeholder straddling a piece boundary starts the next piece instead of being cut.
    void placeholderStaysWhole_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("firstPiece");
        // The placeholder is five bytes long and the first piece covers offsets 0 to 99. From 95
        // it ends at 99 and still fits, from 96 to 99 it would cross the cut, and from 100 it
        // belongs to the second piece anyway. With start 97 it would cover 97 to 101, so the first
        // piece ends after 97 bytes.
        for (int start = 94; start <= 100; ++start)
            QTest::addRow("at %d", start) << start << (start >= 96 && start <= 99 ? start : 100);
    }
    void placeholderStaysWhole()
    {
        QFETCH(int, start);
        QFETCH(int, firstPiece);
        QByteArray text(250, 'x');
        text.replace(start, 5, "<ESC>");
        const QList<QByteArray> pieces = SplitTransferPieces(text);
        QCOMPARE(pieces.first().size(), firstPiece);
        // A shortened piece must not drop or repeat bytes, so the pieces joined again have to give
        // the text.
        QCOMPARE(pieces.join(), text);
        QByteArray expanded;
        for (const QByteArray& p : pieces) {
            QVERIFY(p.size() <= 100);
            expanded += expand(p);
        }
        QCOMPARE(expanded, expand(text));
        // Expanding piece by piece leaves a cut placeholder unreplaced, and its two halves would
        // meet again as literal text in the sum.
        QVERIFY(!expanded.contains("<ESC>"));
    }

    void manyPlaceholders()
    {
        // The running number grows from one to three digits, so an item takes 9, 10 or 11 bytes
        // and the placeholders drift across the 100-byte cuts.
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "<ESC>GP" + QByteArray::number(i) + ",";
        QByteArray expanded;
        for (const QByteArray& p : SplitTransferPieces(text))
            expanded += expand(p);
        QCOMPARE(expanded, expand(text));
    }

    // Read from the file as they go out, the pieces are the ones of the whole text; the
    // read-ahead blocks end at every kind of place relative to a placeholder.
    void streamedPiecesEqualTheWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one short") << QByteArray("abc");
        QTest::newRow("exactly 200") << QByteArray(200, 'a');
        QByteArray esc(250, 'x');
        esc.replace(97, 5, "<ESC>");
        QTest::newRow("placeholder at a cut") << esc;
        QByteArray many;
        for (int i = 0; many.size() < 300 * 1024; ++i)
            many += "<ESC>GP" + QByteArray::number(i) + ",";
        QTest::newRow("300 KiB of placeholders") << many;
        // 101 bytes with the placeholder at 96 to 100: it crosses the cut and is also the end of
        // the data, so the pieces are 96 and 5 bytes long.
        QTest::newRow("placeholder at the end") << QByteArray(96, 'y') + "<ESC>";
    }
    void streamedPiecesEqualTheWhole()
    {
        QFETCH(QByteArray, text);
        // QBuffer reads from text itself and not from a copy, so text has to outlive the reads.
        QBuffer buffer(&text);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TransferPieceReader reader(buffer);
        QList<QByteArray> streamed;
        // The loop stops at the first empty optional, which by itself does not tell a finished
        // text from a failed read; hence the question to failed() afterwards.
        while (const std::optional<QByteArray> piece = reader.next())
            streamed << *piece;
        QVERIFY(!reader.failed());
        QCOMPARE(streamed, SplitTransferPieces(text));
    }

    void verdict_data()
    {
        // An answer is refused when it is empty or contains "error" in any mix of upper and lower
        // case, even in the middle of a word.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ok") << QByteArray("OK\r\n") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("ERROR") << QByteArray("ERROR 3") << false;
        QTest::newRow("error") << QByteArray("checksum error") << false;
        QTest::newRow("ErRoR") << QByteArray("xErRoRx") << false;
    }
    void verdict()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        QCOMPARE(UpdateAccepted(answer), accepted);
    }

    void lineTiming()
    {
        QCOMPARE(BaudFromSettings("115200,N,8,1"), 115200);
        QCOMPARE(BaudFromSettings("19200,E,7,2"), 19200);
        QCOMPARE(BaudFromSettings(""), 0);
        QCOMPARE(BaudFromSettings("N,8,1"), 0);
        QCOMPARE(DrainMs(100, 115200), 8); // 8.68 ms: wake just before the end, then look again
        // 5 bytes at 10 bits each take about 0.43 ms at 115200 baud; the result is raised to 1
        // instead of becoming 0.
        QCOMPARE(DrainMs(5, 115200), 1);
        // Baud 0 is what BaudFromSettings gives for settings without a leading number, so it must
        // not end in a division by zero.
        QCOMPARE(DrainMs(100, 0), 1);
        // The wait is capped at 1000 ms. 2^30 bytes are more than 10^10 bits, beyond 32 bits, so
        // the calculation needs a wider type.
        QCOMPARE(DrainMs(1 << 30, 300), 1000);
    }

    void messagesCarryLineFeedThenReturn()
    {
        QVERIFY(UpdateResultMessage(true).contains(QStringLiteral("durchgeführt.\n\rBitte")));
        // Both messages have "durchgeführt." before the break, so the word after it is what tells
        // them apart.
        QVERIFY(UpdateResultMessage(false).contains(QStringLiteral("nicht durchgeführt.\n\rSchalten")));
    }
};

QTEST_APPLESS_MAIN(tst_filetransfer)
#include "tst_filetransfer.moc"
