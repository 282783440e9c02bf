#pragma once
// The event log: appends one dated line per entry to a text file (ANSI, CR LF, never
// truncated; read-only between writes) and, when a list model is attached, one row to it.
// Writes only while aktiv. No method ever reports a failure.
#include <QPointer>
#include <QStandardItemModel>
#include <QString>

class QDateTime;
class QPagedPaintDevice;

class clsProtokoll {
public:
    bool aktiv() const { return m_aktiv; }
    void setAktiv(bool on) { m_aktiv = on; }

    QString Dateiname() const { return m_dateiname; }
    void setDateiname(const QString& path) { m_dateiname = path; }

    // A view shows the model; rows are date, time, text.
    QStandardItemModel* ListView() const { return m_listView; }
    void setListView(QStandardItemModel* model);

    void add(const QString& text);

    // Prints the whole log file on the default printer.
    void drucken() const;
    // The same print on any paged device (a PDF writer, a chosen printer).
    void drucken(QPagedPaintDevice& device) const;

    // The system's short date and its time with seconds, as the log writes them.
    [[nodiscard]] static QString dateText(const QDateTime& when);
    [[nodiscard]] static QString timeText(const QDateTime& when);

private:
    QString m_dateiname = QStringLiteral("Standard-LogFile");
    QPointer<QStandardItemModel> m_listView;
    QStandardItem* m_lastEntry = nullptr;
    bool m_aktiv = false;
};
