// The English user interface on the real windows against the virtual terminal: every page
// and window switches to English and back to exactly the German it showed.
// With VARNU_I18N_COLLECT=<file> the test also writes every German text it saw (JSON), for
// tools/update-ts.sh.
#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/ui/frmstart.h"
#include "bus/ui/frmrs485.h"
#include "bus/ui/frmzebu.h"
#include "graphics/ui/frmtouchbutton.h"
#include "graphics/ui/frmtoucheigenschaften.h"
#include "graphics/ui/touchdialogs.h"
#include "i18n/catalog.h"
#include "i18n/languageoption.h"
#include "i18n/ui/retranslator.h"
#include "i18n/ui/uilanguage.h"
#include "platform/database.h"
#include "platform/ui/frminfo.h"
#include "tests/app/integration/simwindowtest.h"

using i18n::Catalog;
using i18n::Language;
using i18n::ShownText;

namespace {

// Digits, signs and empty strings give false. The tests use this to ask the catalog only for texts
// with something to translate: "4711" is passed over, "4711 Bytes" is not.
bool hasLetter(const QString& t)
{
    return std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isLetter(); });
}

QString describe(const ShownText& s) { return s.where + QStringLiteral(": \"") + s.text + QLatin1Char('"'); }

} // namespace

// All tests share the one window that initTestCase() opens, so each must leave it as it found it:
// cleanup() restores German and removes the extra windows even after a failed test. The texts are
// gathered as place and wording, which lets the main test compare a snapshot taken in German with
// one taken after the round trip through English, entry by entry.
class tst_languagesim : public SimWindowTest {
    Q_OBJECT
    QList<QPointer<QWidget>> m_extra; // windows the test opened itself

    // Every page once (each reads what it shows from the terminal), then every other window.
    void openEverything()
    {
        for (int page = 1; page < frmhaupt::kPageCount; ++page)
            w->cmdTab->setCurrentIndex(page);
        // Page 0 comes last because a tab widget signals only a change of index; arriving from
        // another page makes it load like the others.
        w->cmdTab->setCurrentIndex(0);
        w->toolbarButton(6)->click(); // the editor over page 0 again
        w->mnuHilfe_about_Click();
        if (auto* rs485 = w->findChild<frmRS485*>())
            rs485->show();
        // The two callbacks are stubs, one giving an empty array and one doing nothing, so the
        // window gets no data through them.
        auto* zebu = new frmZebu({[] { return QByteArray(); },
                                  [] {
                                  }},
                                 bus::ZebuSource, w);
        zebu->show();
        m_extra << zebu;
        grafik->touchDialogs().touchbutton()->show();
        grafik->touchDialogs().touchEigenschaften()->show();
        frmInfo::instance().showProgress();
        m_extra << new frmStart({"varnu"}); // the splash, not shown: it would start a program
        // popup() returns at once, unlike exec(), so the loop can open one menu after the other.
        // They stay open until cleanup() hides them.
        for (QMenu* menu : w->findChildren<QMenu*>())
            menu->popup({0, 0});
    }

    // The texts of every window of the program, in a fixed order.
    static QList<ShownText> allTexts()
    {
        QList<ShownText> out;
        // topLevelWidgets() also lists windows that are not shown, which is how the hidden splash
        // gets in. Windows with a parent are in that list too, but only the parentless ones are
        // handed to textsOf().
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!top->parentWidget())
                out << i18n::textsOf(top);
        return out;
    }

    static void writeCollection(const QList<ShownText>& texts)
    {
        const QString file = qEnvironmentVariable("VARNU_I18N_COLLECT");
        // An unset variable reads as an empty string, so an ordinary run writes nothing.
        if (file.isEmpty())
            return;
        QJsonArray list;
        // Duplicates are kept: a text seen in two places gives two entries, each with its own
        // "where".
        for (const ShownText& s : texts)
            if (hasLetter(s.text))
                list.append(QJsonObject{{"where", s.where}, {"text", s.text}});
        QFile f(file);
        // A failed check leaves only this function. The test is marked as failed, but the caller
        // carries on with its own checks.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(list).toJson());
    }

    void switchTo(const char* item)
    {
        QAction* a = w->menuAction(QString::fromLatin1(item));
        // As in writeCollection(), a failure returns from this helper alone, so the calling test
        // goes on in the language it had before.
        QVERIFY2(a, item);
        a->trigger();
    }

private Q_SLOTS:
    void initTestCase() { startWindow({}); }
    void cleanupTestCase() { stopWindow(); }
    void init() { Dialogs::clearHistory(); }
    void cleanup()
    {
        i18n::UiLanguage::apply(Language::German);
        for (QMenu* menu : w->findChildren<QMenu*>())
            menu->hide();
        // The pointers turn null when a window has already been destroyed elsewhere, and deleting
        // null does nothing, so no window is deleted twice.
        for (const QPointer<QWidget>& x : std::as_const(m_extra))
            delete x.data();
        m_extra.clear();
        frmInfo::instance().hideProgress();
    }

    void everyWindowSwitchesToEnglishAndBack()
    {
        const Catalog& catalog = Catalog::english();
        QVERIFY(catalog.isLoaded());
        openEverything();
        const QList<ShownText> german = allTexts();
        // This must come before the check for unknown texts. That check ends the test when the
        // catalog lacks a text, and the collection has to contain just such texts.
        writeCollection(german);
        QStringList unknown;
        // All misses are gathered before the check, so one run names every missing entry instead
        // of stopping at the first.
        for (const ShownText& s : german)
            if (hasLetter(s.text) && !catalog.lookup(s.text))
                unknown << describe(s);
        QVERIFY2(unknown.isEmpty(), qPrintable("not in varnu_en.ts:\n" + unknown.join('\n')));

        switchTo("mnuOptionenSpracheEnglisch");
        QCOMPARE(i18n::UiLanguage::current(), Language::English);
        const QList<ShownText> english = allTexts();
        QStringList untranslated;
        // A text counts as still German when the catalog knows it as a source and its translation
        // differs. "nicht verfügbar" would be reported, since it should read "not available"; a
        // word spelled alike in both languages, or data the catalog does not know, passes.
        for (const ShownText& s : english)
            if (const auto en = catalog.lookup(s.text); en && *en != s.text)
                untranslated << describe(s);
        QVERIFY2(untranslated.isEmpty(), qPrintable("still German:\n" + untranslated.join('\n')));
        // The loop above would also pass on an empty list. These fixed samples prove that English
        // really stands in a menu and on a tab.
        QCOMPARE(w->menuAction("mnuOptionenSprache")->text(), QStringLiteral("Language"));
        QCOMPARE(w->cmdTab->tabText(3), QStringLiteral("Memory"));

        switchTo("mnuOptionenSpracheDeutsch");
        const QList<ShownText> back = allTexts();
        // The sizes are compared first because the loop uses the same index in both lists. Since
        // describe() includes the place, a right text in the wrong place fails too.
        QCOMPARE(back.size(), german.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            QCOMPARE(describe(back[i]), describe(german[i]));
    }

    // Texts the code sets while English shows are translated when they become visible; a
    // text of the code's own (a number, data) stays, also when German comes back.
    void textsSetLaterFollowTheLanguage()
    {
        switchTo("mnuOptionenSpracheEnglisch");
        frmInfo& info = frmInfo::instance();
        info.setCaption(QStringLiteral("EEprom löschen"));
        info.setInfo(QStringLiteral("Moment bitte ..."));
        info.showProgress();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        // The translation is not expected right after setInfo() but once the window shows the
        // text, so the check retries while events run.
        QTRY_COMPARE(info.lblInfo->text(), QStringLiteral("Please wait ..."));
        QTRY_COMPARE(info.windowTitle(), QStringLiteral("Clear EEPROM"));
        info.setInfo(QStringLiteral("nicht verfügbar"));
        QTRY_COMPARE(info.lblInfo->text(), QStringLiteral("not available"));
        switchTo("mnuOptionenSpracheDeutsch");
        // No retry here: the switch must have restored the German by the time trigger() returns.
        // It has to be the text set last, not the earlier "Moment bitte ...".
        QCOMPARE(info.lblInfo->text(), QStringLiteral("nicht verfügbar"));
        QCOMPARE(info.windowTitle(), QStringLiteral("EEprom löschen"));

        switchTo("mnuOptionenSpracheEnglisch");
        info.setInfo(QStringLiteral("4711 Bytes"));
        info.update();
        QTRY_COMPARE(info.lblInfo->text(), QStringLiteral("4711 Bytes"));
        switchTo("mnuOptionenSpracheDeutsch");
        QCOMPARE(info.lblInfo->text(), QStringLiteral("4711 Bytes"));
    }

    // Message boxes speak the language too, failure texts with their tags included.
    void messageBoxes()
    {
        // An empty directory guarantees that no manual is found. The object must outlive both
        // triggers, as its destructor removes the directory.
        QTemporaryDir noManual;
        w->setManualDirectory(noManual.path());
        switchTo("mnuOptionenSpracheEnglisch");
        w->menuAction("mnuHilfe_Inhalt")->trigger();
        switchTo("mnuOptionenSpracheDeutsch");
        w->menuAction("mnuHilfe_Inhalt")->trigger();
        QCOMPARE(boxes->texts(),
                 (QStringList{"no manual ('um_xxx.pdf') found",
                              QString::fromUtf8("kein Handbuch ('um_xxx.pdf') gefunden")}));
    }

    // Names of entries read from the terminal are data: they keep the German type letter.
    void readEntriesKeepGermanNames()
    {
        // Type 4, number 1 is what the page reads back below: the type is chosen by its data value
        // 4, and the range runs from 1 to 1.
        QVERIFY(sim->terminal().eeprom().store(4, 1, QByteArray("\x01\x02")));
        switchTo("mnuOptionenSpracheEnglisch");
        auto* typ = w->findChild<QComboBox*>(QStringLiteral("cboMakroTyp"));
        QVERIFY(typ);
        // The search goes by the item's data and not by its text, which is English at this point.
        typ->setCurrentIndex(typ->findData(4));
        QCOMPARE(typ->currentText(), QStringLiteral("Keyboard table"));
        w->findChild<QLineEdit*>(QStringLiteral("txtMakroNrVon"))->setText(QStringLiteral("1"));
        w->findChild<QLineEdit*>(QStringLiteral("txtMakroNrBis"))->setText(QStringLiteral("1"));
        w->findChild<QPushButton*>(QStringLiteral("cmdReadMakro"))->click();
        QSqlQuery q(Database::connection());
        // The query follows the click without a wait, so click() must return only after the entry
        // is stored. Number 1 appears as 001 behind the letter T, although the box says "Keyboard
        // table".
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Makro WHERE Bezeichnung = 'Terminalmakro_T_001'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        switchTo("mnuOptionenSpracheDeutsch");
    }

    // The choice is kept in Optionen, checked in the menu, and read by the next start.
    void choiceIsStored()
    {
        switchTo("mnuOptionenSpracheEnglisch");
        QCOMPARE(i18n::storedLanguage(), i18n::LanguageChoice(Language::English));
        QVERIFY(w->menuAction("mnuOptionenSpracheEnglisch")->isChecked());
        QVERIFY(!w->menuAction("mnuOptionenSpracheSystem")->isChecked());
        const QString file = Database::filePath();
        QCOMPARE(i18n::peekStoredLanguage(file), i18n::LanguageChoice(Language::English));

        switchTo("mnuOptionenSpracheSystem");
        // A default-constructed choice stands for the "System" entry. The language it leads to
        // depends on the machine, so the next line computes the expected value from the system
        // locale instead of naming one.
        QCOMPARE(i18n::storedLanguage(), i18n::LanguageChoice());
        QCOMPARE(i18n::UiLanguage::current(), i18n::resolveLanguage({}, QLocale::system()));
        QVERIFY(w->menuAction("mnuOptionenSpracheSystem")->isChecked());
        switchTo("mnuOptionenSpracheDeutsch");
        QCOMPARE(i18n::UiLanguage::current(), Language::German);
        QCOMPARE(i18n::peekStoredLanguage(file), i18n::LanguageChoice(Language::German));
        QVERIFY(boxes->texts().isEmpty());
    }
};

QTEST_MAIN(tst_languagesim)
#include "tst_languagesim.moc"
