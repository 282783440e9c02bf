/*
 * Writes tab-separated log lines to a text file, mirrors them as rows in an attached item model
 * and prints the file. add() takes date and time from a single timestamp, so file and row agree,
 * and opens and closes the file for each entry. Printing reads the file back from disk, not the
 * model, so it also covers entries written before a model was attached.
 */
#include "clsprotokoll.h"

#include "platform/ansi.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr QFileDevice::Permissions writeBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Read-only between writes: the attribute is the file's write permission.
void setReadOnly(const QString& path, bool readOnly)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    if (p == QFileDevice::Permissions())
        return; // missing file
    QFile::setPermissions(path, readOnly ? (p & ~writeBits) : (p | QFileDevice::WriteOwner | QFileDevice::WriteUser));
}

} // namespace

void clsProtokoll::setListView(QStandardItemModel* model)
{
    m_listView = model;
    m_lastEntry = nullptr;
}

QString clsProtokoll::dateText(const QDateTime& when)
{
    return QLocale::system().toString(when.date(), QLocale::ShortFormat);
}

// Takes the system's short time format and puts seconds behind its last "mm" if it has none: "h:mm
// AP" becomes "h:mm:ss AP". A format without "mm" gives way to a fixed 24-hour one.
QString clsProtokoll::timeText(const QDateTime& when)
{
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        const qsizetype m = format.lastIndexOf(QLatin1String("mm"));
        if (m >= 0)
            format.insert(m + 2, QLatin1String(":ss"));
        else
            format = QStringLiteral("HH:mm:ss");
    }
    return QLocale::system().toString(when.time(), format);
}

void clsProtokoll::add(const QString& text)
{
    if (!m_aktiv)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = dateText(now);
    const QString time = timeText(now);

    // Write permission has to be back before the file is opened, or the append can fail. Before
    // the first entry there is no file yet and this does nothing.
    setReadOnly(m_dateiname, false);
    QFile file(m_dateiname);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(toAnsi(date + QLatin1Char('\t') + time + QLatin1Char('\t') + text) + "\r\n");
        file.close();
    }
    setReadOnly(m_dateiname, true);

    // Reached even if the file could not be opened: the row is added regardless.
    if (!m_listView)
        return;
    m_lastEntry = new QStandardItem(date);
    m_listView->appendRow({m_lastEntry, new QStandardItem(time), new QStandardItem(text)});
}

void clsProtokoll::drucken() const
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return; // no printer: nothing to print on, and nothing is reported
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    drucken(printer);
}

void clsProtokoll::drucken(QPagedPaintDevice& device) const
{
    QFile file(m_dateiname);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QPainter painter;
    if (!painter.begin(&device))
        return;

    // Font size 10 before the header; every line at the same left offset of 20 mm.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing();
    // 20 mm in device dots: at 1200 dpi, 20 / 25.4 * 1200 is about 945.
    const qreal left = 20.0 / 25.4 * device.logicalDpiX();
    const qreal bottom = device.height();
    qreal y = metrics.ascent();

    const auto line = [&](const QString& text) {
        // y is the baseline, so the descent below it must still fit on the page; if not, the line
        // moves to a new page, one ascent below its top.
        if (y + metrics.descent() > bottom) {
            device.newPage();
            y = metrics.ascent();
        }
        painter.drawText(QPointF(left, y), text);
        y += lineHeight;
    };

    line(QString());
    line(QStringLiteral("LogFile-name :") + m_dateiname);
    line(QString());
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line(fromAnsi(bytes).replace(QLatin1Char('\t'), QLatin1String("  ")));
    }
    painter.end();
}
