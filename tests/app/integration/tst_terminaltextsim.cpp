// Terminal-font texts and touch keys from the real window to the virtual terminal: what the editor
// previews is what the terminal shows, and the terminal answers a touch inside a key with its code.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "tests/app/integration/simwindowtest.h"
#include "app/ui/frmhaupt.h"
#include "graphics/drawing.h"
#include "graphics/ui/display.h"
#include "graphics/ui/frmgrafik.h"
#include "link/link.h"
#include "link/variablen.h"
#include "platform/serialport.h"
#include "sim/zebusim.h"
#include "tests/graphics/support/modaldialog.h"
#include "tests/support/pixels.h"
#include "tests/support/scopeddialogs.h"

// Both tests work the editor through its own toolbars and mouse events, press "Send" and then
// judge by the virtual terminal: by its pixels for texts, by the bytes it returns for touch keys.
// Each row gets a fresh window, so no drawn object, font or zoom setting carries over.
class tst_terminaltextsim : public SimWindowTest {
    Q_OBJECT
    QTemporaryDir dir;

    QAction* fontButton(int i) const
    {
        return grafik->findChild<QAction*>(QStringLiteral("ctlToolbarFont(%1)").arg(i));
    }
    void setFontButton(int i, bool down)
    {
        // trigger() toggles the button, so it is used only when the state differs; otherwise a
        // request for "down" would release a pressed button.
        if (fontButton(i)->isChecked() != down)
            fontButton(i)->trigger();
    }
    void zoomUp(int index, int times)
    {
        auto* up =
            grafik->findChild<QWidget*>(QStringLiteral("ctlUpDown(%1)").arg(index))->findChild<QToolButton*>("up");
        for (int i = 0; i < times; ++i)
            up->click();
    }
    QWidget* viewport() const { return grafik->display()->viewport(); }
    // Positions in the tests are drawing pixels; this converts them to the view's coordinates for
    // the mouse events.
    QPoint at(QPoint pixel) const { return grafik->display()->viewportPointOf(pixel); }
    // "Send", then the terminal's display as the drawing's bitmap must show it.
    void sendAndCompare()
    {
        sim->clearReceived();
        w->toolbarButton(10)->click();
        const QString bmp = dir.filePath(QStringLiteral("bild.BMP"));
        // The file box opens inside trigger(), so the caller must have queued the path before
        // calling this method.
        w->menuAction("mnuDateisaveas")->trigger(); // answered below
        const QImage expected(bmp, "BMP");
        // Without this check an empty drawing would match an empty display, and a bitmap that
        // failed to load would not be noticed here.
        QVERIFY(blackPixels(expected) > 0);
        QTRY_COMPARE(differingPixels(sim->display(), expected), 0);
    }

private Q_SLOTS:
    void init()
    {
        qputenv("VARNU_FONTS_DIR", QByteArray(VARNU_RUNTIME_DIR) + "/fonts");
        startWindow({});
        // Set after startWindow(), so that it replaces whatever value start-up left.
        Variablen::dFirmwareVersion = 10800;
    }
    void cleanup() { stopWindow(); }

    void terminalTextShowsAsPreviewed_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("zoomX");
        QTest::addColumn<int>("zoomY");
        QTest::addColumn<bool>("attributes"); // inverted and underlined
        for (int font = 0; font < 10; ++font) {
            QTest::addRow("font %d plain", font) << font << 1 << 1 << false;
            QTest::addRow("font %d, 2 x 3, attributes", font) << font << 2 << 3 << true;
        }
    }
    void terminalTextShowsAsPreviewed()
    {
        QFETCH(int, font);
        QFETCH(int, zoomX);
        QFETCH(int, zoomY);
        QFETCH(bool, attributes);
        setFontButton(1, false); // terminal font
        grafik->findChild<QComboBox*>(QStringLiteral("cboTextStyle(3)"))->setCurrentIndex(font);
        // Fonts 4 and 9 are left unzoomed even in their "2 x 3" rows, which then test the
        // attributes alone. They also get a text of digits only, while the others include a
        // capital, a small letter and an umlaut.
        const bool zoomable = font != 4 && font != 9;
        if (zoomable) {
            // Zoom starts at 1, so a factor takes one click less: 2 x 3 means one click for X and
            // two for Y.
            zoomUp(2, zoomX - 1);
            zoomUp(3, zoomY - 1);
        }
        setFontButton(4, attributes);
        setFontButton(5, attributes);
        const QString text = font == 4 || font == 9 ? QStringLiteral("0129") : QString::fromUtf8("Ab09Ä");
        boxes->queue(Dialogs::Answer::Ok, text); // "Bitte Text eingeben :"
        grafik->toolbarButton(8)->trigger();
        QCOMPARE(grafik->display()->drawing().objects().size(), 1);
        const QString tag = grafik->display()->drawing().objects().first().tag;
        // The tag holds the font number after "1/" and the text at its end: for font 3 it starts
        // with "1/3" and ends with "Ab09Ä".
        QVERIFY2(tag.startsWith(QStringLiteral("1/%1").arg(font)) && tag.endsWith(text), qPrintable(tag));

        boxes->queue(Dialogs::Answer::Ok, dir.filePath(QStringLiteral("bild.BMP")), 2);
        sendAndCompare();
        QVERIFY(sim->received().contains("\x1bGT"));
    }

    void touchKeysAnswerWithTheirCodes()
    {
        // The first key: code ESC, with frame.
        grafik->toolbarButton(10)->trigger();
        {
            // The helper must exist before the double click, since the modal dialog runs inside
            // that call and has to be filled in and closed from there. ran() then confirms that it
            // appeared.
            ModalDialog dialog("frmTouchbutton", [](QWidget* d) {
                d->findChild<QLineEdit*>("txtTouchTastencode")->setText(QStringLiteral("#27"));
                ModalDialog::click(d, "cmdOK");
            });
            QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at({60, 60}));
            QVERIFY(dialog.ran());
        }
        // The second key, dragged away from the first, code "B", without frame.
        grafik->toolbarButton(10)->trigger();
        // The drag moves the key by 100 to the right and 40 up. The point (60, 60), used to open
        // the first key, therefore lies at (160, 20) in the second, where the double click below
        // goes.
        QTest::mousePress(viewport(), Qt::LeftButton, {}, at({80, 60}));
        QTest::mouseMove(viewport(), at({130, 40}));
        QTest::mouseMove(viewport(), at({180, 20}));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at({180, 20}));
        {
            ModalDialog dialog("frmTouchbutton", [](QWidget* d) {
                d->findChild<QLineEdit*>("txtTouchTastencode")->setText(QStringLiteral("B"));
                d->findChild<QCheckBox*>("ctlTouchrahmen")->setChecked(false);
                ModalDialog::click(d, "cmdOK");
            });
            QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at({160, 20}));
            QVERIFY(dialog.ran());
        }
        const QList<graphics::DrawObject>& keys = grafik->display()->drawing().objects();
        QCOMPARE(keys.size(), 2);
        // The middle field is the frame, 1 with and 0 without; the last is the key code as typed.
        QCOMPARE(keys.at(0).tag, QStringLiteral("0/1/#27"));
        QCOMPARE(keys.at(1).tag, QStringLiteral("0/0/B"));

        sim->clearReceived();
        w->toolbarButton(10)->click();
        // Waiting for the closing commands ensures that the whole transfer has arrived before its
        // parts are checked.
        QTRY_VERIFY(sim->received().endsWith("\x1bPE1;\x1bPH1;"));
        // Codes travel in hexadecimal: "#27" is decimal 27, hence 1B, and "B" is 42. The number
        // behind differs with the frame, 2 for the framed key and 1 for the other.
        QVERIFY(sim->received().contains(",1B,2;"));
        QVERIFY(sim->received().contains(",42,1;"));

        // A touch inside each key, in terminal pixels (y from the top).
        const graphics::DrawObject& second = keys.at(1);
        sim->clearSent();
        sim->injectTouch(60, 5);
        QTRY_VERIFY(sim->sent().contains('\x1b'));
        sim->clearSent();
        // The drawing counts y from the bottom, the terminal from the top, over rows 0 to 63. The
        // key's upper edge y2 thus becomes 63 - y2, and 5 more lands inside: y2 = 50 would give
        // row 18.
        sim->injectTouch(second.x1 + 5, 63 - second.y2 + 5);
        QTRY_VERIFY(sim->sent().contains('B'));
    }
};

QTEST_MAIN(tst_terminaltextsim)
#include "tst_terminaltextsim.moc"
