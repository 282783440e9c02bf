/*
 * Drives the start log against a real file in a temporary directory that the test functions share,
 * and looks at the result from outside. Tests set a file name, switch the log on and add lines,
 * then read the raw bytes back or check the owner write bit, because the log leaves its file
 * read-only between writes. The same log is also mirrored into an item model and printed to PDF.
 * After each test the log file is removed, so the next one starts without it.
 */
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "app/clsprotokoll.h"

class tst_protokoll : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("Startlog.txt"); }
    static QList<QByteArray> lines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Log lines end in CR LF, so the '\r' stays on each entry and the final newline leaves one
        // empty entry, which is dropped: "a\r\nb\r\n" gives "a\r" and "b\r".
        QList<QByteArray> out = f.readAll().split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    static bool writable(const QString& path) { return QFile::permissions(path) & QFileDevice::WriteOwner; }

private Q_SLOTS:
    void cleanup()
    {
        // The log leaves its file read-only, and Windows refuses to delete such a file, so the
        // write bit comes back first. Where a test wrote no log both calls just fail.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(path());
    }

    void startsInactiveWithTheStandardName()
    {
        clsProtokoll log;
        QCOMPARE(log.aktiv(), false);
        QCOMPARE(log.Dateiname(), QString("Standard-LogFile"));
        QVERIFY(!log.ListView());
    }

    void inactiveWritesNothing()
    {
        clsProtokoll log;
        log.setDateiname(path());
        log.add("eins");
        QVERIFY(!QFile::exists(path()));
    }

    void appendsAnsiLinesWithDateTimeAndTextReadOnlyBetween()
    {
        clsProtokoll log;
        log.setDateiname(path());
        log.setAktiv(true);
        log.add(QString::fromUtf8("öffnen der DB-Tabellen"));
        QVERIFY(!writable(path()));
        log.add("zweite");
        QVERIFY(!writable(path()));

        const auto l = lines(path());
        QCOMPARE(l.size(), 2);
        // 0xf6 is "ö" in Latin-1. The literal is split because a hex escape takes in all hex
        // digits that follow, and the two "f" of "ffnen" would become part of it.
        QVERIFY(l[0].endsWith("\t\xf6"
                              "ffnen der DB-Tabellen\r"));
        QVERIFY(l[1].endsWith("\tzweite\r"));
        const QList<QByteArray> parts = l[0].split('\t');
        QCOMPARE(parts.size(), 3);
        QVERIFY(!parts[0].isEmpty());
        QCOMPARE(parts[1].count(':'), 2); // hours, minutes and seconds
    }

    void userMadeWritableAgainIsWrittenAndReadOnlyAfterwards()
    {
        clsProtokoll log;
        log.setDateiname(path());
        log.setAktiv(true);
        log.add("a");
        QFile::setPermissions(path(), QFile::permissions(path()) | QFileDevice::WriteOwner);
        log.add("b");
        QVERIFY(!writable(path()));
        QCOMPARE(lines(path()).size(), 2);
    }

    void unwritableDirectoryIsSilent()
    {
        clsProtokoll log;
        log.setDateiname(m_dir.filePath("fehlt/nirgends/Startlog.txt"));
        log.setAktiv(true);
        log.add("x"); // nothing to observe but that it returns
        QVERIFY(!QFile::exists(log.Dateiname()));
    }

    void listViewGetsDateTimeAndText()
    {
        QStandardItemModel model;
        clsProtokoll log;
        log.setDateiname(path());
        log.setAktiv(true);
        log.setListView(&model);
        log.add("eins");
        log.add("zwei");
        log.add("drei");
        QCOMPARE(model.rowCount(), 3);
        // Columns are date, time and text, and rows are appended, so (2, 2) is the text of the
        // third call.
        QCOMPARE(model.item(2, 2)->text(), QString("drei"));
        QCOMPARE(model.item(0, 1)->text().count(':'), 2);
        QVERIFY(!model.item(1, 0)->text().isEmpty());
    }

    void printsTheFileToPdf()
    {
        clsProtokoll log;
        log.setDateiname(path());
        log.setAktiv(true);
        for (int i = 0; i < 150; ++i) // more than one page
            log.add(QString("Zeile %1").arg(i));
        const QString pdf = m_dir.filePath("log.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            log.drucken(printer);
        }
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // "/Type /Page" also matches inside "/Type /Pages", so the page tree nodes are taken off:
        // two pages under one node count 3 - 1 = 2.
        QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= 2); // 150 lines need two pages
    }

    void printingAMissingFileIsSilent()
    {
        clsProtokoll log;
        log.setDateiname(m_dir.filePath("fehlt.txt"));
        const QString pdf = m_dir.filePath("leer.pdf");
        {
            QPdfWriter writer(pdf);
            log.drucken(writer);
        }
        QVERIFY(!QFile::exists(pdf)); // no print job was started
    }
};

QTEST_MAIN(tst_protokoll)
#include "tst_protokoll.moc"
