/*
 * Tests a control that ties database records to bound widgets, using a database opened afresh for
 * each test. init() sets the home directory, opens the database, binds four widgets and then sets
 * the record source, so a test begins on the first record. From there the tests click the arrows,
 * move the recordset directly or call the control's methods, and compare the widgets with values
 * read back by plain SQL. Messages go to a responder and into a shared history, which lets a test
 * count them. cleanup() takes everything down in the opposite order.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/dialogs.h"
#include "platform/varnuerror.h"

namespace {

// Reads the first column of the first row without going through the control or a Recordset, so a
// test sees what has reached the database. A failed statement and an empty result both give the
// marker text, which then shows up in the message of a text comparison.
QVariant stored(const QString& sql)
{
    QSqlQuery q(Database::connection());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<failed>");
    return q.value(0);
}

// The parent deletes the box. Adding items to an empty box makes the first one current, so it
// already has a value before it is bound.
QComboBox* comboWith(QWidget* parent, const QStringList& items, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

} // namespace

// The profile navigator as the page "Schnittstelle" uses it.
class tst_datacontrol : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    // Owns the control and the widgets below, which are plain pointers into it. They are invalid
    // from m_page.reset() until the next init().
    std::unique_ptr<QWidget> m_page;
    DataControl* m_ctl = nullptr;
    QComboBox* m_port = nullptr;   // editable, as the port boxes of the page
    QComboBox* m_parity = nullptr; // a plain drop-down list
    QLineEdit* m_shake = nullptr;
    QLabel* m_label = nullptr;

    // Finds the button by its object name. The tests compare straight after the click, so saving
    // and moving have to be finished when this returns.
    void click(const char* arrow) { QTest::mouseClick(m_ctl->findChild<QToolButton*>(arrow), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Has to be set before Database::open(). The tests count on profiles 1 and 2 being there,
        // with the one inserted below as the third and last.
        qputenv("VARNU_HOME", m_home->path().toUtf8());
        Database::open();
        // A third profile whose baud rate carries trailing blanks, as old databases have it.
        QVERIFY(QSqlQuery(Database::connection())
                    .exec("INSERT INTO Schnittstelle (satznr, ComNr, Baud1, Parity1, Shake1) "
                          "VALUES (3, 'Com 3', '9600  ', 'Even', 'RTS / CTS')"));
        // The history outlives a test. failedSaveIsReported() counts its entries from zero.
        Dialogs::clearHistory();
        // Answers each request at once with a default reply, so that a message cannot hold up the
        // run waiting for a user.
        Dialogs::setResponder([](const Dialogs::Request&) { return Dialogs::Reply{}; });

        m_page = std::make_unique<QWidget>();
        m_ctl = new DataControl(m_page.get());
        m_ctl->setObjectName("ctlComData");
        m_ctl->setCaption("(Nr)");
        m_port = comboWith(m_page.get(), {"Com 1", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "(keine)"}, true);
        m_parity = comboWith(m_page.get(), {"None", "Space", "Odd", "Even"}, false);
        m_shake = new QLineEdit(m_page.get());
        m_label = new QLabel(m_page.get());
        // The page shows the profile number as the caption.
        connect(m_ctl, &DataControl::Reposition, m_ctl, [this] {
            if (m_ctl->recordset()->hasCurrent())
                m_ctl->setCaption(m_ctl->recordset()->Field("satznr").toString());
        });
        m_ctl->bind(m_port, "ComNr");
        // The column is called Parity1 in the INSERT above; the binding has to find it regardless
        // of case.
        m_ctl->bind(m_parity, "parity1");
        m_ctl->bind(m_shake, "Shake1");
        m_ctl->bind(m_label, "Baud1");
        // Binding alone moves to no record: the caption is still the initial text until the next
        // line supplies a source.
        QCOMPARE(m_ctl->caption(), QString("(Nr)"));
        m_ctl->setRecordSource("Schnittstelle");
        m_page->show();
    }
    void cleanup()
    {
        // The page goes first because its control holds a recordset on the open database. The
        // directory goes last, after the database has been closed.
        m_page.reset();
        Dialogs::clearResponder();
        Database::close();
        m_home.reset();
    }

    void arrowsMoveAndShowTheRecord()
    {
        QCOMPARE(m_ctl->caption(), QString("1"));
        QCOMPARE(m_port->currentText(), QString("Com 1"));
        QCOMPARE(m_parity->currentText(), QString("None"));
        QCOMPARE(m_label->text(), QString("19200"));

        // Both spies start after init(), so the positioning on the first record is not counted.
        QSignalSpy repositioned(m_ctl, &DataControl::Reposition);
        QSignalSpy validated(m_ctl, &DataControl::Validate);
        click("cmdNext");
        QCOMPARE(m_ctl->caption(), QString("2"));
        QCOMPARE(m_port->currentText(), QString("Com 2"));
        click("cmdLast");
        QCOMPARE(m_ctl->caption(), QString("3"));
        QCOMPARE(m_port->currentText(), QString("Com 3"));
        QCOMPARE(m_parity->currentText(), QString("Even"));
        QCOMPARE(m_shake->text(), QString("RTS / CTS"));
        QCOMPARE(m_label->text(), QString("9600  "));
        click("cmdNext"); // stays at the last record
        // Positions count from 0, so the third of three records is at 2.
        QCOMPARE(m_ctl->recordset()->AbsolutePosition(), 2);
        click("cmdFirst");
        QCOMPARE(m_ctl->caption(), QString("1"));
        click("cmdPrevious"); // stays at the first record
        QCOMPARE(m_ctl->recordset()->AbsolutePosition(), 0);
        // Five clicks, but three moves: 1 to 2, 2 to 3 and 3 to 1. The clicks that run against
        // either end emit neither signal.
        QCOMPARE(repositioned.count(), 3);
        QCOMPARE(validated.count(), 3);

        // Moving the recordset itself refreshes the widgets too, as the start-up walk does.
        Recordset* rs = m_ctl->recordset();
        rs->MoveNext();
        QCOMPARE(m_port->currentText(), QString("Com 2"));
        // Starting from position 1, the first step reaches the last record at 2 and the second
        // passes beyond it to Eof.
        rs->MoveNext();
        rs->MoveNext();
        QVERIFY(rs->Eof());
        QCOMPARE(m_port->currentText(), QString("Com 3")); // no current record: widgets keep their values
        // From Eof the arrow leads back to the last record instead of staying without one.
        click("cmdNext");
        QCOMPARE(rs->AbsolutePosition(), 2);
    }

    void leavingAnEditedRecordSavesIt()
    {
        m_port->setEditText("Com 4");
        // Index 2 is "Odd" in the list None, Space, Odd, Even.
        m_parity->setCurrentIndex(2); // a programmatic change counts, as the default-value buttons do it
        QVERIFY(m_ctl->isEdited());
        click("cmdNext");
        QCOMPARE(stored("SELECT ComNr FROM Schnittstelle WHERE satznr = 1").toString(), QString("Com 4"));
        QCOMPARE(stored("SELECT Parity1 FROM Schnittstelle WHERE satznr = 1").toString(), QString("Odd"));
        // The text field was not touched and comes through the save with the value it was loaded
        // with.
        QCOMPARE(stored("SELECT Shake1 FROM Schnittstelle WHERE satznr = 1").toString(), QString("XOn / XOff"));
        QVERIFY(!m_ctl->isEdited());

        // Unedited records are not written: the stored blanks survive although the widgets
        // could not show them.
        click("cmdLast");
        // Leaving record 3 is the step that would write it if it counted as edited.
        click("cmdFirst");
        QCOMPARE(stored("SELECT Baud1 FROM Schnittstelle WHERE satznr = 3").toString(), QString("9600  "));
        QCOMPARE(m_port->currentText(), QString("Com 4"));

        // A write through another recordset shows after a refresh; the record stays current.
        click("cmdNext");
        {
            // A new recordset starts on its first record, so one MoveNext() reaches profile 2, the
            // one the control is showing. Edit() has to come before setField(), and Update()
            // writes the change.
            Recordset other("Schnittstelle");
            other.MoveNext();
            other.Edit();
            other.setField("ComNr", "Com 6");
            other.Update();
        }
        m_ctl->refresh();
        QCOMPARE(m_ctl->caption(), QString("2"));
        QCOMPARE(m_port->currentText(), QString("Com 6"));
    }

    void saveBoundWritesTheWidgets()
    {
        m_shake->setText("RTS / CTS");
        // A label only displays its field: the changed text must not reach Baud1, which is still
        // 19200 below.
        m_label->setText("nie gespeichert");
        m_ctl->saveBound();
        QCOMPARE(stored("SELECT Shake1 FROM Schnittstelle WHERE satznr = 1").toString(), QString("RTS / CTS"));
        QCOMPARE(stored("SELECT Baud1 FROM Schnittstelle WHERE satznr = 1").toString(), QString("19200"));

        Recordset* rs = m_ctl->recordset();
        rs->MoveLast();
        // One step past the last record leaves no current record to save into.
        rs->MoveNext();
        try {
            m_ctl->saveBound();
            // Reached only if saveBound() returns normally; QFAIL then records the failure and
            // leaves the test function.
            QFAIL("saving without a current record");
        } catch (const VarnuError& e) {
            QCOMPARE(e.number, ErrNo::NoCurrentRecord);
        }
    }

    void failedSaveIsReported()
    {
        DataControl makro;
        auto* nr = new QLineEdit(&makro);
        auto* wert = new QPlainTextEdit(&makro);
        {
            // The records are written before the control opens the table, so both are in its view,
            // with "eins" as the first.
            Recordset rs("Makro");
            rs.AddNew();
            rs.setField("Bezeichnung", "eins");
            rs.setField("Nr_im_Display", 4);
            rs.setField("Wert", "<ESC>GC\r\nzwei Zeilen");
            rs.Update();
            rs.AddNew();
            rs.setField("Bezeichnung", "zwei");
            rs.Update();
        }
        makro.setRecordSource("Makro");
        makro.bind(nr, "Nr_im_Display");
        makro.bind(wert, "Wert");
        QCOMPARE(nr->text(), QString("4"));
        // QPlainTextEdit returns line breaks as a single LF, so the stored CR LF is converted for
        // the comparison. The marker <ESC> stays ordinary text here.
        QCOMPARE(wert->toPlainText(), QString("<ESC>GC\r\nzwei Zeilen").replace("\r\n", "\n"));

        // Without a receiver the failure is shown; the move happens, the record keeps its value.
        nr->setText("vier");
        makro.moveNext();
        QCOMPARE(Dialogs::history().size(), 1);
        QVERIFY(Dialogs::history().first().text.contains(QString::fromUtf8("unverträglich")));
        QCOMPARE(stored("SELECT Nr_im_Display FROM Makro WHERE Bezeichnung = 'eins'").toInt(), 4);

        // The spy counts as a receiver of the signal. From here on a failed save is reported
        // through saveFailed and no message is shown, so the history keeps the one entry from the
        // first failure.
        QSignalSpy failed(&makro, &DataControl::saveFailed);
        nr->setText("zwölf");
        makro.movePrevious();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toInt(), ErrNo::TypeMismatch);
        QCOMPARE(Dialogs::history().size(), 1);
    }

    void checkBoxShowsYesNo()
    {
        DataControl zebu;
        auto* check = new QCheckBox(&zebu);
        {
            Recordset rs("ZEBU");
            rs.AddNew();
            rs.setField("Adresse", 3);
            rs.setField("aktiv", true);
            rs.Update();
        }
        // The source may be a whole SELECT statement as well as a bare table name.
        zebu.setRecordSource("select * from ZEBU Order by Adresse");
        zebu.bind(check, "aktiv");
        QVERIFY(check->isChecked());
        check->setChecked(false);
        // Writes the current record without moving away from it; the unchecked box is stored as 0.
        zebu.saveBound();
        QCOMPARE(stored("SELECT aktiv FROM ZEBU").toInt(), 0);
    }

    void switchingTheSourceSavesAndShowsTheNewView()
    {
        m_shake->setText("RTS / CTS");
        // The pending edit on profile 1 has to be written before the old recordset is replaced, as
        // nothing else saves it here.
        m_ctl->setRecordSource("select * from Schnittstelle where ComNr = 'Com 3'");
        QCOMPARE(stored("SELECT Shake1 FROM Schnittstelle WHERE satznr = 1").toString(), QString("RTS / CTS"));
        QCOMPARE(m_ctl->recordSource(), QString("select * from Schnittstelle where ComNr = 'Com 3'"));
        QCOMPARE(m_ctl->recordset()->RecordCount(), 1);
        // The condition matches profile 3 alone. The caption follows because the new source also
        // emits Reposition.
        QCOMPARE(m_ctl->caption(), QString("3"));
        QCOMPARE(m_port->currentText(), QString("Com 3"));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output is included after it.
QTEST_MAIN(tst_datacontrol)
#include "tst_datacontrol.moc"
