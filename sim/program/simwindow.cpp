/*
 * Shows one terminal of the simulator as an enlarged picture and turns mouse presses, typing and
 * button clicks into input for it. Input goes into the inject calls of ZebuSim together with the
 * index from current(). Changes come back through displayChanged and bytesReceived, which both
 * lead to refresh(). That rewrites the status line and schedules a repaint, in which the nested
 * Screen reads the selected terminal afresh.
 */
#include "simwindow.h"

#include "sim/glyphfont.h"
#include "sim/zebusim.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zebu {

class SimWindow::Screen : public QWidget {
public:
    Screen(SimWindow* owner, int scale) : QWidget(owner), m_owner(owner), m_scale(scale)
    {
        setObjectName(QStringLiteral("screen"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::CrossCursor);
    }
    QSize sizeHint() const override
    {
        // The extra 8 pixels are the 4-pixel border that map() and paintEvent() leave on each
        // side: a 128 x 64 display at scale 3 asks for 392 x 200.
        const QSize s = m_owner->m_sim->terminal(m_owner->current()).display().size();
        return s * m_scale + QSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(60, 60, 60));
        const Terminal& t = m_owner->m_sim->terminal(m_owner->current());
        const QImage img = t.display().toImage();
        const QRect target(QPoint(4, 4), img.size() * m_scale);
        p.drawImage(target, img);
        drawCursor(p, t);
        // Touch keys as thin coloured outlines (they are invisible on the real display).
        p.setPen(QColor(0, 120, 255, 160));
        // A key's corners may come in either order, and its edges belong to it. So the far corner
        // is the start of the next display pixel less one screen pixel: at scale 3, x2 = 10 gives
        // 4 + 11 * 3 - 1 = 36.
        for (const TouchKey& k : t.touchKeys()) {
            if (k.defined)
                p.drawRect(QRect(map(QPoint(std::min(k.x1, k.x2), std::min(k.y1, k.y2))),
                                 map(QPoint(std::max(k.x1, k.x2) + 1, std::max(k.y1, k.y2) + 1)) - QPoint(1, 1)));
        }
    }
    void mousePressEvent(QMouseEvent* e) override { touch(e, TouchPhase::Press); }
    void mouseReleaseEvent(QMouseEvent* e) override { touch(e, TouchPhase::Release); }

private:
    QPoint map(QPoint display) const { return QPoint(4, 4) + display * m_scale; }
    // The cursor as the display would show it (steady; blinking is not drawn).
    void drawCursor(QPainter& p, const Terminal& t) const
    {
        const TerminalSettings& s = t.settings();
        const QColor ink(200, 0, 0);
        // These two modes draw a cross whose arms reach cursorSize display pixels from the
        // graphics position. Other modes except 0 draw a cell-sized bar or block.
        if (s.cursorMode == 3 || s.cursorMode == 4) {
            const QPoint c = t.graphicsPos();
            const int r = s.cursorSize;
            p.setPen(ink);
            p.drawLine(map(c - QPoint(r, 0)), map(c + QPoint(r, 0)));
            p.drawLine(map(c - QPoint(0, r)), map(c + QPoint(0, r)));
            return;
        }
        if (s.cursorMode == 0)
            return;
        const QSize cell = GlyphFont::font(s.textFont).cellSize();
        const QSize size(cell.width() * s.textZoomX, cell.height() * s.textZoomY);
        // Text positions count cells from 1, so column 3 with 8-pixel cells starts at x = 16.
        // Modes above 4 put a text cell at the graphics position, which is already in pixels.
        const QPoint at = (s.cursorMode <= 2)
            ? QPoint((t.textPos().x() - 1) * size.width(), (t.textPos().y() - 1) * size.height())
            : t.graphicsPos();
        QRect r(map(at), size * m_scale);
        // Moving the top edge leaves m_scale screen rows, which is one display row at the foot of
        // the cell.
        if (s.cursorShape == 0)
            r.setTop(r.bottom() - m_scale + 1); // underline
        p.fillRect(r, QColor(200, 0, 0, 140));
    }
    void touch(QMouseEvent* e, TouchPhase phase)
    {
        const QPoint d = (e->position().toPoint() - QPoint(4, 4)) / m_scale;
        m_owner->m_sim->injectTouch(d.x(), d.y(), phase, m_owner->current());
    }
    SimWindow* m_owner;
    int m_scale;
};

SimWindow::SimWindow(ZebuSim* sim, int scale, QWidget* parent) : QWidget(parent), m_sim(sim)
{
    setWindowTitle(QStringLiteral("zebu-sim – %1").arg(sim->linkPath()));
    auto* layout = new QVBoxLayout(this);
    if (sim->terminalCount() > 1) {
        m_terminal = new QComboBox(this);
        for (int i = 0; i < sim->terminalCount(); ++i)
            m_terminal->addItem(QStringLiteral("Terminal %1 (Adresse %2)").arg(i).arg(sim->terminal(i).address()));
        // Connected only after the items are in: the first addItem() changes the current index,
        // and the lambda would use m_screen before it is set.
        connect(m_terminal, &QComboBox::currentIndexChanged, this, [this] {
            m_screen->updateGeometry();
            refresh();
        });
        layout->addWidget(m_terminal);
    }
    m_screen = new Screen(this, scale);
    layout->addWidget(m_screen, 1);

    auto* keys = new QHBoxLayout;
    auto* atBox = new QVBoxLayout;
    atBox->addWidget(new QLabel(QStringLiteral("AT-Tastatur (Zeichen tippen):"), this));
    m_atField = new QLineEdit(this);
    m_atField->setObjectName(QStringLiteral("atField"));
    m_atField->setPlaceholderText(QStringLiteral("Tasten hier tippen"));
    // textEdited reports edits by the user and not the clear() below, so the lambda does not call
    // itself. As the field is emptied each time, the text holds just the new characters; pasted
    // text gives one key for each.
    connect(m_atField, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QByteArray bytes = text.toLatin1();
        for (char c : bytes)
            m_sim->injectAtKey(quint8(c), current());
        m_atField->clear();
    });
    // Return does not edit the text, so it needs a connection of its own.
    connect(m_atField, &QLineEdit::returnPressed, this, [this] { m_sim->injectAtKey('\r', current()); });
    atBox->addWidget(m_atField);
    atBox->addStretch();
    keys->addLayout(atBox, 1);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Matrix"), this), 0, 0, 1, 8);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            auto* b = new QPushButton(this);
            // Object names count down the columns: row 2, column 3 is matrix(26). The click
            // handler passes row and column separately and does not depend on this number.
            b->setObjectName(QStringLiteral("matrix(%1)").arg(r + 8 * c));
            b->setFixedSize(18, 18);
            b->setToolTip(QStringLiteral("Zeile %1, Spalte %2").arg(r).arg(c));
            connect(b, &QPushButton::clicked, this, [this, r, c] { m_sim->injectMatrixKey(r, c, current()); });
            grid->addWidget(b, r + 1, c);
        }
    }
    keys->addLayout(grid);
    layout->addLayout(keys);

    m_status = new QLabel(this);
    layout->addWidget(m_status);
    connect(sim, &ZebuSim::displayChanged, this, [this] { refresh(); });
    connect(sim, &ZebuSim::bytesReceived, this, [this] { refresh(); });
    // Fills in the status text before the first signal arrives; it needs both m_status and
    // m_screen to exist.
    refresh();
}

// Without a selection box there is just terminal 0. An index of -1, meaning no selection, also
// becomes 0.
int SimWindow::current() const { return m_terminal ? std::max(0, m_terminal->currentIndex()) : 0; }

void SimWindow::refresh()
{
    const Terminal& t = m_sim->terminal(current());
    m_status->setText(QStringLiteral("%1 × %2, Adresse %3%4, EEPROM frei %5, Baud %6")
                          .arg(t.display().width())
                          .arg(t.display().height())
                          .arg(t.address())
                          .arg(t.listening() ? QString() : QStringLiteral(" (nicht angesprochen)"))
                          .arg(t.eeprom().freeBytes())
                          .arg(m_sim->link().baudRate()));
    // update() only schedules a paint, so several refreshes in a row can end in a single repaint.
    m_screen->update();
}

} // namespace zebu
