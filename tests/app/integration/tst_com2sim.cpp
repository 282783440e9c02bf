// "Schnittstelle setzen" of the second interface with receiving on, from the real window on the
// virtual terminal, while the terminal passes text on from its second interface around its
// acknowledgement: the ACK is found, the profile saved, every character shown, each arrival
// when it arrives.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include "platform/database.h"
#include "tests/app/integration/simwindowtest.h"

class tst_com2sim : public SimWindowTest {
    Q_OBJECT

    template <typename T> T* control(const QString& name) const { return w->findChild<T*>(name); }

    QString storedReceiveMode() const
    {
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT RecCom2 FROM Schnittstelle WHERE satznr = 1"));
        return q.next() ? q.value(0).toString() : QString();
    }

private Q_SLOTS:
    void init()
    {
        startWindow({});
        w->cmdTab->setCurrentIndex(1); // "Schnittstelle": its receiver shows interface 2
    }
    void cleanup() { stopWindow(); }

    void receiveAroundTheAcknowledgement_data()
    {
        QTest::addColumn<QByteArray>("buffered"); // held by the terminal before receiving is on
        QTest::addColumn<QByteArray>("after");    // arrives right behind the ACK
        QTest::addColumn<QString>("shown");
        QTest::addRow("buffered text") << QByteArray("gepuffert\r\n") << QByteArray() << "gepuffert\n";
        QTest::addRow("buffered and later text") << QByteArray("alt") << QByteArray("neu\r") << "altneu\n";
        QTest::addRow("text behind the ACK only") << QByteArray() << QByteArray("x") << "x";
        QTest::addRow("nothing") << QByteArray() << QByteArray() << "";
    }
    void receiveAroundTheAcknowledgement()
    {
        QFETCH(QByteArray, buffered);
        QFETCH(QByteArray, after);
        QFETCH(QString, shown);
        auto* mode = control<QComboBox>("cboCom(12)");
        auto* box = control<QPlainTextEdit>("txtReceiveCom2");
        QVERIFY(mode && box);
        if (!buffered.isEmpty())
            sim->injectCom2(buffered); // receiving is off: the terminal keeps it
        QVERIFY(buffered.isEmpty() || !sim->sent().contains(buffered));

        bool injected = false;
        connect(sim, &zebu::ZebuSim::bytesSent, w, [&](const QByteArray& bytes) {
            if (!injected && bytes.contains('\x06') && !after.isEmpty()) {
                injected = true;
                QTimer::singleShot(0, sim, [&] { sim->injectCom2(after); });
            }
        });
        mode->setCurrentIndex(mode->findText(QStringLiteral("empfangen")));
        control<QPushButton>("cmdSetCom2")->click();

        QCOMPARE(boxes->texts(), QStringList{}); // no "unerwartetes Zeichen /  SetCom2"
        QCOMPARE(storedReceiveMode(), QStringLiteral("empfangen"));
        QTRY_COMPARE(box->toPlainText(), shown);

        // Later arrivals show each on its own, nothing trailing behind.
        sim->injectCom2("1");
        QTRY_COMPARE(box->toPlainText(), shown + "1");
        sim->injectCom2("23");
        QTRY_COMPARE(box->toPlainText(), shown + "123");
    }
};

QTEST_MAIN(tst_com2sim)
#include "tst_com2sim.moc"
