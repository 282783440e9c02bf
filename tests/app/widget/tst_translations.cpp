// Qt's own dialogs in the program's language.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/translations.h"

// Every helper call builds a fresh dialog, so the text it returns was looked up after the latest
// installQtTranslations call.
class tst_translations : public QObject {
    Q_OBJECT

    static QString button(QMessageBox::StandardButton which)
    {
        // All three buttons are requested because button() returns null for one the box does not
        // have, and text() is called on the result unchecked.
        QMessageBox box(QMessageBox::NoIcon, {}, {}, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return box.button(which)->text();
    }
    static QString fileDialogLabel(QFileDialog::DialogLabel label)
    {
        QFileDialog dialog;
        // Keeps the labels those of Qt's own file dialog, which the installed translation can
        // reach, and not those of the platform's dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        return dialog.labelText(label);
    }

private Q_SLOTS:
    // Runs after every data row too, so no German text carries over into the next case.
    void cleanup() { installQtTranslations(QLocale(QLocale::English)); }

    void qtDialogsFollowTheLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("texts"); // Yes, No, Cancel, "Look in", "File name", Accept
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true
                                << QStringList{"&Ja", "&Nein", "Abbrechen", "Suchen in:", "Datei&name:", "&Öffnen"};
        QTest::newRow("English") << QLocale(QLocale::English) << false
                                 << QStringList{"&Yes", "&No", "Cancel", "Look in:", "File &name:", "&Open"};
    }
    void qtDialogsFollowTheLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, loaded);
        QFETCH(QStringList, texts);
        QCOMPARE(installQtTranslations(locale), loaded);
        // Same order as the texts column, since the two lists are compared position by position.
        const QStringList shown{button(QMessageBox::Yes),
                                button(QMessageBox::No),
                                button(QMessageBox::Cancel),
                                fileDialogLabel(QFileDialog::LookIn),
                                fileDialogLabel(QFileDialog::FileName),
                                fileDialogLabel(QFileDialog::Accept)};
        QCOMPARE(shown, texts);
    }

    void aSecondCallReplacesTheFirst()
    {
        QVERIFY(installQtTranslations());
        QVERIFY(installQtTranslations());
        QCOMPARE(button(QMessageBox::No), QString("&Nein"));
        // The result is false, yet German must be gone: a translation left over from the two
        // earlier calls would still give "&Nein" below.
        QVERIFY(!installQtTranslations(QLocale(QLocale::English)));
        QCOMPARE(button(QMessageBox::No), QString("&No"));
    }
};

QTEST_MAIN(tst_translations)
#include "tst_translations.moc"
