// varnu-cli: lists what varnu.db holds and sends macros, keyboard tables, drawings and command
// texts to a terminal or to the bus terminals, for scripts (see --help and the exit codes there).
#include "cli/arguments.h"
#include "cli/listing.h"
#include "cli/port.h"
#include "cli/sequence.h"
#include "cli/transmit.h"
#include "platform/database.h"
#include "platform/logging.h"
#include "platform/varnuerror.h"
#include "varnu_version.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace Cli;

namespace {

// The temporary stream flushes when it is destroyed, so each message is out before the next step.
// The function also serves as the message callback of the lookups and the send functions.
void err(const QString& line) { QTextStream(stderr) << line << '\n'; }

int run(const Request& r)
{
    // Answered before the database is opened, so help and version work without one.
    switch (r.action) {
    case Action::Help: QTextStream(stdout) << helpText(); return code(ExitCode::Ok);
    case Action::Version: QTextStream(stdout) << "varnu-cli " << VARNU_VERSION_TEXT << '\n'; return code(ExitCode::Ok);
    default: break;
    }

    try {
        Database::open();
    } catch (const VarnuError& e) {
        // A write-protected database is still open: listing and sending only read it.
        if (!Database::isOpen()) {
            err(QStringLiteral("Datenbank nicht lesbar: %1").arg(e.description));
            return code(ExitCode::Database);
        }
        // Here the database is open despite the exception. A read-only one passes silently; other
        // problems are reported and the run goes on.
        if (e.number != ErrNo::DatabaseReadOnly)
            err(e.description);
    }

    if (r.action == Action::List) {
        try {
            QTextStream out(stdout);
            // listing returns the whole list before the first line is written, so a read error
            // leaves standard output empty.
            for (const QString& line : listing(r.list))
                out << line << '\n';
        } catch (const VarnuError& e) {
            err(QStringLiteral("Datenbank nicht lesbar: %1").arg(e.description));
            return code(ExitCode::Database);
        }
        return code(ExitCode::Ok);
    }

    // Everything that can fail without the terminal is checked before the port opens.
    std::optional<Makro> makro;
    if (r.action == Action::SendMakro) {
        // The lookup gets err for its messages and returns the exit code in failure, so nothing is
        // printed here.
        const MakroLookup found = findMakro(r.operand, err);
        if (!found.makro)
            return code(found.failure);
        makro = found.makro;
    }
    std::optional<Tastaturtabelle> tabelle;
    if (r.action == Action::SendTastaturtabelle) {
        const TabellenLookup found = findTastaturtabelle(r.operand, err);
        if (!found.tabelle)
            return code(found.failure);
        tabelle = found.tabelle;
    }
    SequenceLoad load;
    if (r.action == Action::SendDrawing || r.action == Action::SendText) {
        load = r.action == Action::SendDrawing ? drawingSequence(r.operand) : commandTextSequence(r.operand);
        // Printed before the result is judged, because a drawing that cannot be converted gives
        // its reasons as warnings.
        for (const QString& w : load.warnings)
            err(w);
        if (!load.ok()) {
            err(load.error);
            return code(ExitCode::Input);
        }
    }
    const PortResult port = openPort(r.port);
    if (!port.ok) {
        err(port.message);
        return code(ExitCode::Port);
    }
    ExitCode result = ExitCode::Ok;
    // At most one of the two optionals is filled, since each belongs to one action; with neither,
    // the action was a drawing or a command text, whose sequence is loaded.
    if (makro)
        result = sendMakro(*makro, r.bus, err);
    else if (tabelle)
        result = sendTastaturtabelle(*tabelle, r.bus, err);
    else
        result = sendSequence(load.sequence, r.bus, r.checksum, err);
    // Runs whatever the result was. Port replaces only Ok: a result of Terminal stays 5 even if
    // the queue did not empty.
    if (!closePort()) {
        err(QStringLiteral("Die Schnittstelle hat nicht alles abgenommen: die Übertragung ist unvollständig"));
        if (result == ExitCode::Ok)
            result = ExitCode::Port;
    }
    return code(result);
}

} // namespace

int main(int argc, char** argv)
{
    Logging::quietByDefault();
    // No window is ever shown; system-font texts of a drawing are rendered without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so the variable above has to be set by now; a
    // value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("varnu"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VARNU_VERSION_TEXT));

    const ParseResult parsed = parseArguments(QCoreApplication::arguments().mid(1));
    if (!parsed.request) {
        err(parsed.error);
        err(QStringLiteral("varnu-cli --help zeigt Befehle und Optionen"));
        return code(ExitCode::Usage);
    }
    const int rc = run(*parsed.request);
    Database::close();
    return rc;
}
