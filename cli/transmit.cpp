/*
 * Looks up stored macros and keyboard tables, sends them or a display sequence over the transport,
 * and turns each outcome into a report line and an exit code. A find function checks the record
 * before anything is sent; the matching send function then writes to the listening terminal, or
 * lets toEachBusTerminal select the active bus terminals one after another and write to each.
 * Display sequences on the bus take another path: bus::SendRS485 drives a CliBusLine, which
 * forwards to the transport and collects results. SendCommand returns true on failure and leaves
 * its error text in the buffer it was given, hence the many local copies.
 */
#include "transmit.h"

#include "bus/zebuauswahl.h"
#include "link/link.h"
#include "link/main.h"
#include "link/variablen.h"
#include "macros/makrotransfer.h"
#include "platform/ansi.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"
#include "settings/terminalmemory.h"

#include <QList>

namespace Cli {

namespace {

constexpr int kEEpromWriteTimeoutMs = 5000;

QString rowName(const bus::ZebuRow& row)
{
    return QStringLiteral("Terminal %1 (%2)").arg(row.Adresse).arg(row.Bezeichnung);
}

// The active rows of table ZEBU; an empty registry or none active is an input error here (the
// window's fallback row "Standard" would send to every terminal unchecked).
ExitCode busRows(QList<bus::ZebuRow>& rows, const Report& report)
{
    // The table is counted directly because LoadRows supplies a fallback row for an empty one,
    // after which the two cases would look alike.
    try {
        Recordset zebu(bus::ZebuSource);
        if (zebu.RecordCount() == 0) {
            report(QStringLiteral("Keine Busterminals registriert (Tabelle ZEBU ist leer)"));
            return ExitCode::Input;
        }
    } catch (const VarnuError& e) {
        report(QStringLiteral("Tabelle ZEBU nicht lesbar: %1").arg(e.description));
        return ExitCode::Database;
    }
    // Inactive rows stay in the list, so callers have to test checked themselves.
    rows = bus::LoadRows();
    bool any = false;
    for (const bus::ZebuRow& r : rows)
        any = any || r.checked;
    if (!any) {
        report(QStringLiteral("Kein Busterminal ist aktiv (Feld aktiv in Tabelle ZEBU)"));
        return ExitCode::Input;
    }
    return ExitCode::Ok;
}

// Free EEPROM bytes of the terminal that listens, checked against bytes as the pages check it.
ExitCode checkEEprom(qsizetype bytes, const QString& who, const Report& report)
{
    // The link flag belongs to the query just made, so it is read straight after it, and frei
    // counts only when the flag is clear. A silent terminal is thereby told apart from a full one.
    const long long frei = GetEEpromBytes();
    if (Variablen::bLinkFehler) {
        report(QStringLiteral("%1: keine Antwort auf die Frage nach dem freien EEPROM").arg(who));
        return ExitCode::Terminal;
    }
    if (!FitsInEEprom(bytes, frei)) {
        report(QStringLiteral("%1: nicht genügend Platz im EEprom (%2 Bytes frei)").arg(who).arg(frei));
        return ExitCode::Terminal;
    }
    return ExitCode::Ok;
}

// Writes an EEPROM command awaiting ACK, with time for the terminal to store it. False when
// the terminal took it; otherwise wire holds the transport's error text.
bool writeAcknowledged(QByteArray& wire)
{
    // The timeout timer is shared by the whole link. Its longer interval covers this one command
    // and is put back to 1000 ms whether the write succeeded or not, so that later commands do not
    // wait five seconds for a silent terminal.
    QTimer& timer = Link::instance().tmrTimeout();
    timer.stop();
    timer.setInterval(kEEpromWriteTimeoutMs);
    const bool failed = Main::SendCommand(wire, false, true);
    timer.setInterval(1000);
    return failed;
}

// Writes one macro into the terminal that listens; the checks of the macro page.
ExitCode writeMakro(const Makro& m, const QString& who, const Report& report)
{
    // The size is taken from the text in its "<ESC>" notation, where each ESC counts as five
    // characters.
    if (const ExitCode c = checkEEprom(m.text.size(), who, report); c != ExitCode::Ok)
        return c;
    QByteArray wire = Main::ExpandEsc(MakroTransfer::schreibBefehl(m.nummer, m.text));
    // After a failure wire no longer holds the command but the error text, which is what
    // AckFailureMessage receives.
    if (writeAcknowledged(wire)) {
        report(QStringLiteral("%1: %2 - Makro %3 nicht gespeichert").arg(who, AckFailureMessage(wire, {}), m.name));
        return ExitCode::Terminal;
    }
    report(QStringLiteral("%1: Makro \"%2\" als Nummer %3 gespeichert").arg(who, m.name).arg(m.nummer));
    return ExitCode::Ok;
}

// Writes one table into the terminal that listens and activates it, as the keyboard pages do:
// the size check on the command text, and no activation after a refused write.
ExitCode writeTabelle(const Tastaturtabelle& t, const QString& who, const Report& report)
{
    if (const ExitCode c = checkEEprom(t.befehl.size(), who, report); c != ExitCode::Ok)
        return c;
    const QString what = QStringLiteral("%1 \"%2\"").arg(typName(t.typ), t.name);
    QByteArray wire = Main::ExpandEsc(t.befehl);
    if (writeAcknowledged(wire)) {
        report(QStringLiteral("%1: %2 - %3 nicht gespeichert und nicht aktiviert")
                   .arg(who, AckFailureMessage(wire, {}), what));
        return ExitCode::Terminal;
    }
    // The activation is sent without awaiting an acknowledgement, so success means only that it
    // was written to the port. If that fails the table is already stored, which is why the message
    // says so and the code is Port instead of Terminal.
    QByteArray activate = activationCommand(t);
    if (Main::SendCommand(activate, false, false)) {
        report(QStringLiteral("%1: %2 - %3 als Nummer %4 gespeichert, aber nicht aktiviert")
                   .arg(who, fromAnsi(activate), what)
                   .arg(t.nummer));
        return ExitCode::Port;
    }
    report(QStringLiteral("%1: %2 als Nummer %3 gespeichert und aktiviert").arg(who, what).arg(t.nummer));
    return ExitCode::Ok;
}

// Each active bus terminal is selected in turn and gets what write writes; what names it in
// the summary ("das Makro"). A select that cannot be written ends the run.
ExitCode toEachBusTerminal(const std::function<ExitCode(const QString& who)>& write, const QString& what,
                           const Report& report)
{
    QList<bus::ZebuRow> rows;
    if (const ExitCode c = busRows(rows, report); c != ExitCode::Ok)
        return c;
    int failed = 0, sent = 0;
    ExitCode result = ExitCode::Ok;
    for (const bus::ZebuRow& row : rows) {
        if (!row.checked)
            continue;
        // The select has to come before write: the EEPROM query and the write command carry no
        // address, so they reach whichever terminal was selected last.
        QByteArray select = bus::Select(row.Adresse);
        if (Main::SendCommand(select, false, false)) {
            // sent counts only the terminals that finished successfully, so the message tells the
            // user how far the run got.
            report(QStringLiteral("%1: %2 - abgebrochen; %3 Terminals hatten %4 schon erhalten")
                       .arg(rowName(row), fromAnsi(select))
                       .arg(sent)
                       .arg(what));
            return ExitCode::Port;
        }
        // A terminal that fails does not stop the loop. With three active rows and the second
        // refusing, sent is 2, failed is 1 and the summary reads "1 von 3". The exit code is that
        // of the last failure, and a later success does not reset it.
        const ExitCode c = write(rowName(row));
        if (c == ExitCode::Ok)
            ++sent;
        else {
            ++failed;
            result = c;
        }
    }
    // Reached once the loop has gone through all rows. The result is ignored because the outcome
    // for each terminal is already settled and reported.
    QByteArray end = bus::EndOfTransmission();
    (void)Main::SendCommand(end, false, false);
    if (failed > 0)
        report(
            QStringLiteral("%1 von %2 Terminals haben %3 nicht gespeichert").arg(failed).arg(failed + sent).arg(what));
    return result;
}

// The bus transmission over the transport, as the window runs it, without a window.
class CliBusLine final : public bus::BusLine {
public:
    // The rows are copied, since the transmission works on the caller's list and can change it.
    // The report is held by reference and must outlive this object.
    CliBusLine(const QList<bus::ZebuRow>& rows, const Report& report) : m_rows(rows), m_report(report) {}
    void send(const QByteArray& text) override
    {
        QByteArray cmd = text;
        if (Main::SendCommand(cmd, false, false)) {
            // From here on cancelled() answers true, which is how a transmission running over this
            // line learns that the port has failed. The error text is kept for the caller, which
            // reports it once at the end.
            m_writeFailed = true;
            m_failure = fromAnsi(cmd);
        }
    }
    QByteArray query(const QByteArray& text) override
    {
        QByteArray q = text;
        // A failed query does not set the write-failure flag, so it does not cancel the run.
        return Main::Getpara(q);
    }
    void wait(int ms) override
    {
        // The predicate lets a wait end early once a write has failed.
        Main::Wait(ms, [this] { return cancelled(); });
    }
    void rowDone(int index, const bus::ZebuRow& row) override
    {
        // The question is whether the row was active before the start, so it is answered from the
        // copy and not from the row passed in. Rows that were inactive produce no report line.
        const bool wasChecked = m_rows.value(index).checked;
        if (!wasChecked)
            return;
        QString state;
        // The colour carries the verdict: green and red come from a checksum comparison, unchanged
        // means that none was made.
        switch (row.colour) {
        case bus::RowColour::Green: state = QStringLiteral("übertragen, Prüfsumme stimmt"); break;
        case bus::RowColour::Red: state = QStringLiteral("Prüfsumme falsch, Übertragung fehlerhaft"); break;
        case bus::RowColour::Unchanged: state = QStringLiteral("übertragen, ohne Prüfsumme"); break;
        }
        m_report(QStringLiteral("%1: %2").arg(rowName(row), state));
        // Every reported row counts as done, a red one too; done means "has a result", not
        // "succeeded".
        m_done << index;
    }
    bool cancelled() const override { return m_writeFailed; }

    bool writeFailed() const { return m_writeFailed; }
    QString failure() const { return m_failure; }
    const QList<int>& done() const { return m_done; }
    // Counts the active rows in the copy, so the figure stays the same during the transmission.
    int planned() const
    {
        int n = 0;
        for (const bus::ZebuRow& r : m_rows)
            n += r.checked ? 1 : 0;
        return n;
    }

private:
    QList<bus::ZebuRow> m_rows; // as before the transmission
    const Report& m_report;
    bool m_writeFailed = false;
    QString m_failure;
    QList<int> m_done;
};

} // namespace

MakroLookup findMakro(const QString& name, const Report& report)
{
    QString typ, text, bezeichnung;
    QVariant nummerFeld;
    // All database access stays inside this block and the values are copied out, so the checks
    // below work without the recordset.
    try {
        Recordset rs(QStringLiteral("Makro"));
        if (!rs.FindFirst(QStringLiteral("Bezeichnung"), name)) {
            report(QStringLiteral("Kein Makro mit der Bezeichnung \"%1\" gespeichert").arg(name));
            return {std::nullopt, ExitCode::Input};
        }
        // The stored spelling replaces the one typed, as the search ignores case; messages and the
        // returned macro then show the name as saved.
        bezeichnung = rs.Field(QStringLiteral("Bezeichnung")).toString();
        typ = rs.Field(QStringLiteral("Typ")).toString();
        nummerFeld = rs.Field(QStringLiteral("Nr_im_Display"));
        text = rs.Field(QStringLiteral("Wert")).toString();
    } catch (const VarnuError& e) {
        report(QStringLiteral("Tabelle Makro nicht lesbar: %1").arg(e.description));
        return {std::nullopt, ExitCode::Database};
    }
    // The type is checked before length, end character and number, so that a keyboard table gets
    // the hint to its own command and not a complaint about macro rules.
    if (tabellenTyp(typ)) {
        report(QStringLiteral("\"%1\" ist eine Tastaturtabelle, kein Makro (varnu-cli tastaturtabelle sendet sie)")
                   .arg(bezeichnung));
        return {std::nullopt, ExitCode::Input};
    }
    if (MakroTransfer::zuLang(text)) {
        report(QStringLiteral("Makro zu lang (max. 1024 Zeichen): \"%1\"").arg(bezeichnung));
        return {std::nullopt, ExitCode::Input};
    }
    if (MakroTransfer::enthaeltEndeZeichen(text)) {
        report(QStringLiteral("Das Makro \"%1\" enthält das Zeichen chr(3), mit dem das Terminal ein Makro "
                              "beendet. Es wird nicht übertragen.")
                   .arg(bezeichnung));
        return {std::nullopt, ExitCode::Input};
    }
    const std::optional<int> nummer = MakroTransfer::makroNummer(nummerFeld.toString());
    if (!nummer) {
        report(QStringLiteral("Keine gültige Makro-Nummer bei \"%1\" (0 bis 255)").arg(bezeichnung));
        return {std::nullopt, ExitCode::Input};
    }
    return {Makro{bezeichnung, *nummer, text}, ExitCode::Ok};
}

ExitCode sendMakro(const Makro& m, bool bus, const Report& report)
{
    // The same function serves both ways: on the bus it runs once per selected terminal with that
    // row's name, otherwise once for "Terminal", with no select sent. It captures by reference,
    // which holds because it is used only during this call.
    const auto write = [&](const QString& who) {
        return writeMakro(m, who, report);
    };
    return bus ? toEachBusTerminal(write, QStringLiteral("das Makro"), report) : write(QStringLiteral("Terminal"));
}

TabellenLookup findTastaturtabelle(const QString& name, const Report& report)
{
    TabellenFelder felder;
    try {
        // The search is limited to the two table types, so a macro of the same name cannot hide
        // the table. The full table is searched only after a miss, to choose between two messages;
        // both end as Input.
        Recordset tables(QStringLiteral("select * from Makro where typ = 'MatrixTab' or typ = 'ATTab'"));
        if (!tables.FindFirst(QStringLiteral("Bezeichnung"), name)) {
            Recordset all(QStringLiteral("Makro"));
            if (all.FindFirst(QStringLiteral("Bezeichnung"), name))
                report(QStringLiteral("\"%1\" ist ein Makro, keine Tastaturtabelle (varnu-cli makro sendet es)")
                           .arg(all.Field(QStringLiteral("Bezeichnung")).toString()));
            else
                report(QStringLiteral("Keine Tastaturtabelle mit der Bezeichnung \"%1\" gespeichert").arg(name));
            return {std::nullopt, ExitCode::Input};
        }
        felder.bezeichnung = tables.Field(QStringLiteral("Bezeichnung")).toString();
        felder.typ = tables.Field(QStringLiteral("Typ")).toString();
        felder.nummer = tables.Field(QStringLiteral("Nr_im_Display"));
        felder.ausgang = tables.Field(QStringLiteral("ausgang"));
        felder.wert = tables.Field(QStringLiteral("Wert"));
    } catch (const VarnuError& e) {
        report(QStringLiteral("Tabelle Makro nicht lesbar: %1").arg(e.description));
        return {std::nullopt, ExitCode::Database};
    }
    // Runs after the recordset is closed. A refusal here comes from the record's contents, so it
    // is reported as Input and not as Database.
    const TabellenBau built = buildTastaturtabelle(felder);
    if (!built.tabelle) {
        report(built.error);
        return {std::nullopt, ExitCode::Input};
    }
    return {built.tabelle, ExitCode::Ok};
}

ExitCode sendTastaturtabelle(const Tastaturtabelle& t, bool bus, const Report& report)
{
    const auto write = [&](const QString& who) {
        return writeTabelle(t, who, report);
    };
    return bus ? toEachBusTerminal(write, QStringLiteral("die Tastaturtabelle"), report)
               : write(QStringLiteral("Terminal"));
}

ExitCode sendSequence(const QByteArray& sequence, bool bus, bool checksum, const Report& report)
{
    if (!bus) {
        // payload stays untouched because the waiting time and the expected checksum are worked
        // out from it later, while SendCommand can overwrite cmd.
        const QByteArray payload = Variablen::sESC + "GC" + sequence;
        if (checksum) {
            // Goes out as a command of its own ahead of the payload and is not part of the text
            // the expected checksum is computed from. If it fails, the drawing has not been
            // started, and the message can say that nothing was sent.
            QByteArray start = Variablen::sESC + "C!";
            if (Main::SendCommand(start, false, false)) {
                report(QStringLiteral("Schreiben fehlgeschlagen: %1 - nichts gesendet").arg(fromAnsi(start)));
                return ExitCode::Port;
            }
        }
        QByteArray cmd = payload;
        if (Main::SendCommand(cmd, false, false)) {
            report(QStringLiteral("Schreiben fehlgeschlagen: %1 - das Display hat die Zeichnung nicht vollständig "
                                  "erhalten")
                       .arg(fromAnsi(cmd)));
            return ExitCode::Port;
        }
        if (!checksum) {
            // Without a checksum, Ok says only that the port accepted the bytes, not that the
            // display received them intact.
            report(QStringLiteral("Terminal: übertragen, ohne Prüfsumme"));
            return ExitCode::Ok;
        }
        (void)Main::Wait(bus::OneByOneWaitMs(payload.size()));
        QByteArray query = bus::ChecksumQuery;
        const QByteArray reply = Main::Getpara(query);
        // Tested before the comparison, since a missing reply would otherwise be reported as a
        // wrong checksum.
        if (Variablen::bLinkFehler) {
            report(QStringLiteral("Terminal: keine Antwort auf die Frage nach der Prüfsumme"));
            return ExitCode::Terminal;
        }
        if (bus::ReadChecksum(reply) != bus::ExpectedChecksum(payload)) {
            report(QStringLiteral("Terminal: Prüfsumme falsch, Übertragung fehlerhaft"));
            return ExitCode::Terminal;
        }
        report(QStringLiteral("Terminal: übertragen, Prüfsumme stimmt"));
        return ExitCode::Ok;
    }

    QList<bus::ZebuRow> rows;
    if (const ExitCode c = busRows(rows, report); c != ExitCode::Ok)
        return c;
    // The line must be created before SendRS485 runs, so that its copy still shows which rows were
    // active.
    CliBusLine line(rows, report);
    const bus::TransmitResult result = bus::SendRS485(rows, sequence, line);
    // A write failure is examined first because it cuts the run short, and the mismatch result
    // then covers only part of the terminals. With five active rows and two reported, the message
    // names 3 without a result.
    if (line.writeFailed()) {
        report(QStringLiteral("Schreiben fehlgeschlagen: %1 - abgebrochen, %2 Terminals ohne Ergebnis")
                   .arg(line.failure())
                   .arg(line.planned() - int(line.done().size())));
        return ExitCode::Port;
    }
    if (result.mismatch) {
        int red = 0;
        // The transmission leaves its verdicts as colours in this list, so the red rows are
        // counted here and not in the line's copy.
        for (const bus::ZebuRow& r : rows)
            red += r.colour == bus::RowColour::Red ? 1 : 0;
        report(QStringLiteral("%1 Terminals mit falscher Prüfsumme").arg(red));
        return ExitCode::Terminal;
    }
    return ExitCode::Ok;
}

} // namespace Cli
