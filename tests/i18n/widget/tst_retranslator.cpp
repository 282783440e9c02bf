// Translating the places of a window and giving them back: what is translated, what stays
// as it is because it is data, and that German comes back exactly.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "i18n/catalog.h"
#include "i18n/ui/retranslator.h"
#include "i18n/ui/uilanguage.h"
#include "platform/ui/dialogs.h"
#include "tests/support/scopeddialogs.h"

using i18n::Catalog;

namespace {

// Gathers the texts in index order, so one comparison covers number, order and wording of the
// entries.
QStringList comboItems(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Works on one small window that init() builds anew in German, with program texts and data side by
// side. One test calls translateTree() and restoreTree() directly, one goes through
// UiLanguage::apply() and lets the window follow by itself, and one needs no window but the text
// filter of Dialogs. The language in force and that filter are shared by the whole program, so
// both have to be put back.
class tst_retranslator : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // These pointers do not own their widgets: the window does, through its layout, and for the
    // action as its parent. After window.reset() they dangle until init() sets them again.
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    QGroupBox* group = nullptr;
    QComboBox* cursor = nullptr;
    QComboBox* port = nullptr;
    QTreeWidget* list = nullptr;
    QTableWidget* registry = nullptr;
    QTableWidget* results = nullptr;
    QTabWidget* tabs = nullptr;
    QAction* action = nullptr;

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QString::fromUtf8("Terminals auswählen"));
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(label = new QLabel(QStringLiteral("Moment bitte ...")));
        layout->addWidget(button = new QPushButton(QStringLiteral("abbrechen")));
        button->setToolTip(QStringLiteral("Zeichnung speichern"));
        layout->addWidget(group = new QGroupBox(QStringLiteral("Echtzeituhr")));
        layout->addWidget(cursor = new QComboBox);
        cursor->setObjectName("cboCursor");
        cursor->addItems({"aus", "blinkend an Text-Cursor-Position"});
        cursor->setItemData(1, 42); // the code's own data stays beside the texts
        layout->addWidget(port = new QComboBox);
        port->setObjectName("cboCom(12)"); // bound to a profile field by its text
        port->addItems({"aus", "empfangen"});
        layout->addWidget(list = new QTreeWidget);
        list->setObjectName("ctlMakroliste"); // names from the database
        list->setHeaderLabels({"Auswahl", "Nr im Display"});
        new QTreeWidgetItem(list, {"Makro", "3"});
        layout->addWidget(registry = new QTableWidget(1, 2));
        registry->setObjectName("ctlZebuListeTest");
        registry->setHorizontalHeaderLabels({"Adresse", "Bezeichnung"});
        registry->setItem(0, 1, new QTableWidgetItem("Makro")); // editable: the user's text
        auto* fixed = new QTableWidgetItem(QStringLiteral("nicht vorhanden"));
        // A new table item is editable by default. Taking the flag away marks the cell as the
        // program's own text, so it is translated, while the editable "Makro" beside it stays.
        fixed->setFlags(fixed->flags() & ~Qt::ItemIsEditable);
        registry->setItem(0, 0, fixed);
        layout->addWidget(tabs = new QTabWidget);
        tabs->addTab(new QWidget, QStringLiteral("Schreiben"));
        tabs->addTab(new QWidget, QStringLiteral("4711"));
        action = new QAction(QStringLiteral("Beenden"), window.get());
        // addAction() lists the action with the window but does not take ownership; the parent
        // given above does that.
        window->addAction(action);
    }
    void cleanup()
    {
        // German is put back while the window still exists. Otherwise a test that fails with
        // English in force would leave it to the next one.
        i18n::UiLanguage::apply(i18n::Language::German);
        window.reset();
    }

    void translatesAndRestores()
    {
        // Taken before the first translation, as the measure for the comparison at the end.
        const QList<i18n::ShownText> before = i18n::textsOf(window.get());
        // Called directly, with the language in force left alone, so nothing translates again
        // behind the test's back when it sets texts below.
        i18n::translateTree(window.get(), Catalog::english());
        QCOMPARE(window->windowTitle(), QStringLiteral("Choose terminals"));
        QCOMPARE(label->text(), QStringLiteral("Please wait ..."));
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
        QCOMPARE(button->toolTip(), QStringLiteral("Save drawing"));
        QCOMPARE(group->title(), QStringLiteral("Real-time clock"));
        QCOMPARE(comboItems(cursor), (QStringList{"off", "blinking at text cursor position"}));
        QCOMPARE(cursor->itemData(1).toInt(), 42);
        // "aus" became "off" in the other box. Here it stays, so the box decides and not the word.
        QCOMPARE(comboItems(port), (QStringList{"aus", "empfangen"}));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Selection"));
        // The heading of this list is translated but its rows are not, since they hold names from
        // the database.
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Makro"));
        QCOMPARE(registry->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QCOMPARE(registry->item(0, 0)->text(), QStringLiteral("not present"));
        QCOMPARE(registry->item(0, 1)->text(), QStringLiteral("Makro"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Write"));
        // The catalog gives nothing for "4711", so the text passes through unchanged.
        QCOMPARE(tabs->tabText(1), QStringLiteral("4711"));
        QCOMPARE(action->text(), QStringLiteral("Exit"));

        // Twice changes nothing; the code's own text set meanwhile is kept by the restore.
        i18n::translateTree(window.get(), Catalog::english());
        QCOMPARE(label->text(), QStringLiteral("Please wait ..."));
        // This is no longer the "Cancel" that the translation put there, so restoreTree() must not
        // overwrite it with "abbrechen".
        button->setText(QStringLiteral("weiter"));
        i18n::restoreTree(window.get());
        QCOMPARE(button->text(), QStringLiteral("weiter"));
        // Back to the text from init(), or the full comparison below would differ at this one
        // place.
        button->setText(QStringLiteral("abbrechen"));
        const QList<i18n::ShownText> after = i18n::textsOf(window.get());
        // Checked first, because a failure leaves the test before the loop could index past the
        // end of the shorter list.
        QCOMPARE(after.size(), before.size());
        // Place and text are joined, so a failing comparison also names the place.
        for (qsizetype i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].where + '=' + after[i].text, before[i].where + '=' + before[i].text);
        QCOMPARE(cursor->itemData(1).toInt(), 42);
    }

    // With English in force, windows translate themselves when shown and when a text changes.
    void liveWhileEnglish()
    {
        i18n::UiLanguage::apply(i18n::Language::English);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The translation follows through events after the window is shown, so the check polls
        // instead of comparing at once.
        QTRY_COMPARE(label->text(), QStringLiteral("Please wait ..."));
        label->setText(QStringLiteral("nicht verfügbar"));
        QTRY_COMPARE(label->text(), QStringLiteral("not available"));
        window->setWindowTitle(QStringLiteral("Aktion"));
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Action"));
        action->setText(QStringLiteral("Löschen"));
        QTRY_COMPARE(action->text(), QStringLiteral("Delete"));
        cursor->addItem(QStringLiteral("Fett"));
        // The new entry is not the current one, so adding it need not repaint the box; this asks
        // for a paint.
        cursor->update();
        QTRY_COMPARE(cursor->itemText(2), QStringLiteral("Bold"));
        i18n::UiLanguage::apply(i18n::Language::German);
        // Compared without waiting: apply() must have restored the texts by the time it returns,
        // including those set while English was in force.
        QCOMPARE(label->text(), QString::fromUtf8("nicht verfügbar"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Aktion"));
        QCOMPARE(action->text(), QString::fromUtf8("Löschen"));
        QCOMPARE(button->text(), QStringLiteral("abbrechen"));
        // German again: nothing is translated any more.
        label->setText(QStringLiteral("Moment bitte ..."));
        // repaint() paints at once, unlike update(). A translation hung on painting would have
        // happened before the next line, whereas waiting for something not to happen proves
        // little.
        label->repaint();
        QCOMPARE(label->text(), QStringLiteral("Moment bitte ..."));
    }
    // Boxes show and record the filtered texts: message, title and the names of file types.
    void dialogsFilter()
    {
        ScopedDialogs boxes;
        Dialogs::setTextFilter([](const QString& t) { return Catalog::english().translate(t); });
        Dialogs::MsgBox("Fehler beim EEPROM / cmdSetMakro", Dialogs::Buttons::Ok, Dialogs::Icon::None, "Aktion");
        (void)Dialogs::SaveFile("Miniterminal(WMF) |*.wmf|Bitmap |*.BMP", "Datei speichern");
        // An empty function takes the filter away. This comes before the checks, so a failing one
        // cannot leave the filter in force, and the box that follows must come out in German.
        Dialogs::setTextFilter({});
        Dialogs::MsgBox("Fehler beim EEPROM");
        QCOMPARE(boxes.requests().size(), 3);
        // Only the part before the slash is translated; the name of the method behind it stays.
        QCOMPARE(boxes.requests()[0].text, "EEPROM error / cmdSetMakro");
        QCOMPARE(boxes.requests()[0].title, "Action");
        QCOMPARE(boxes.requests()[1].title, "Save file");
        // In the file types only the names change: "Miniterminal(WMF)" becomes "Mini terminal
        // (WMF)", and the patterns stay as they are.
        QCOMPARE(boxes.requests()[1].defaultText, "Mini terminal (WMF) |*.wmf|Bitmap |*.BMP");
        QCOMPARE(boxes.requests()[2].text, "Fehler beim EEPROM");
    }
};

QTEST_MAIN(tst_retranslator)
#include "tst_retranslator.moc"
