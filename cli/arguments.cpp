/*
 * Turns the argument list into a Request or a German error text. parseArguments works in two
 * stages: the loop takes options wherever they stand and collects the other arguments as words,
 * then the first word picks the action and the remaining ones are checked against it. Combinations
 * of options are judged only after the loop, so the order in which they were typed does not
 * matter. parsePort translates the value of --port and can be used by itself.
 */
#include "arguments.h"

#include "platform/commap.h"

#include <QRegularExpression>

namespace Cli {

namespace {

// The position in this list is cast to ListWhat, so the order must match the enum: "profile" is at
// index 2, which is ListWhat::Profile.
const QStringList kListWords{QStringLiteral("makros"), QStringLiteral("tastaturtabellen"), QStringLiteral("profile"),
                             QStringLiteral("terminals")};

// An empty request marks the failure; the success returns carry an empty error text.
ParseResult failure(const QString& text) { return {std::nullopt, text}; }

// Takes the value of an option written "--port X" or "--port=X".
bool takeValue(const QStringList& args, int& i, const QString& option, QString& value, QString& error)
{
    const QString& a = args[i];
    // This form keeps everything after the "=", also an empty value, which parsePort then rejects.
    if (a.startsWith(option + QLatin1Char('='))) {
        value = a.mid(option.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) {
        error = QStringLiteral("Zu %1 fehlt der Wert").arg(option);
        return false;
    }
    // Advancing the caller's index consumes the value, so the loop does not read it again as a
    // word. The next argument is taken whatever it looks like: "--port --bus" yields the value
    // "--bus", which parsePort refuses.
    value = args[++i];
    return true;
}

} // namespace

std::optional<PortChoice> parsePort(const QString& text)
{
    const QString t = text.trimmed();
    // A path leaves comNumber at 0; PortChoice::given() recognises it by the device.
    if (t.startsWith(QLatin1Char('/')))
        return PortChoice{0, t};
    // Matches "Com 3", "com3" and "3"; the anchors refuse trailing text such as "3x". Static, so
    // the pattern is built once.
    static const QRegularExpression com(QStringLiteral("^(?:com\\s*)?(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // toInt gives 0 when the digits overflow an int, and the range test below rejects 0 too.
    const int n = m.captured(1).toInt();
    if (n < 1 || n > ComMap::Ports)
        return std::nullopt;
    return PortChoice{n, {}};
}

ParseResult parseArguments(const QStringList& arguments)
{
    Request r;
    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString value, error;
        // Returns at once, so nothing after it is examined; an error in an earlier argument has
        // already ended the parse.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.action = Action::Help;
            return {r, {}};
        }
        if (a == QLatin1String("--version")) {
            r.action = Action::Version;
            return {r, {}};
        }
        if (a == QLatin1String("--bus")) {
            r.bus = true;
        } else if (a == QLatin1String("--pruefsumme")) {
            r.checksum = true;
        } else if (a == QLatin1String("--port") || a.startsWith(QLatin1String("--port="))) {
            if (!takeValue(arguments, i, QStringLiteral("--port"), value, error))
                return failure(error);
            const std::optional<PortChoice> port = parsePort(value);
            if (!port)
                return failure(QStringLiteral("Unbekannte Schnittstelle \"%1\": erwartet wird Com 1 bis Com %2 "
                                              "oder ein Gerätepfad wie /dev/ttyUSB0")
                                   .arg(value)
                                   .arg(ComMap::Ports));
            r.port = *port;
        } else if (a.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an unknown option; an argument such as "-x" lands among the
            // words.
            return failure(QStringLiteral("Unbekannte Option %1").arg(a));
        } else {
            words << a;
        }
    }
    if (words.isEmpty())
        return failure(QStringLiteral("Kein Befehl angegeben (varnu-cli --help zeigt die Befehle)"));

    const QString command = words.takeFirst();
    if (command == QLatin1String("liste")) {
        // indexOf gives -1 for an unknown word, the same value as for a missing or surplus one, so
        // one test covers all three.
        const int which = words.size() == 1 ? int(kListWords.indexOf(words.first().toLower())) : -1;
        if (which < 0)
            return failure(QStringLiteral("liste erwartet eines von: %1").arg(kListWords.join(QStringLiteral(", "))));
        if (r.bus || r.checksum || r.port.given())
            return failure(QStringLiteral("liste sendet nichts: --port, --bus und --pruefsumme gehören nicht dazu"));
        r.action = Action::List;
        r.list = static_cast<ListWhat>(which);
        return {r, {}};
    }
    if (command == QLatin1String("makro"))
        r.action = Action::SendMakro;
    else if (command == QLatin1String("tastaturtabelle"))
        r.action = Action::SendTastaturtabelle;
    else if (command == QLatin1String("zeichnung"))
        r.action = Action::SendDrawing;
    else if (command == QLatin1String("befehlstext"))
        r.action = Action::SendText;
    else
        return failure(QStringLiteral("Unbekannter Befehl \"%1\"").arg(command));
    // The action is already set, so the message can name the kind of operand; the default branch
    // serves both file commands.
    if (words.size() != 1) {
        switch (r.action) {
        case Action::SendMakro: return failure(QStringLiteral("makro erwartet genau einen Makronamen"));
        case Action::SendTastaturtabelle:
            return failure(QStringLiteral("tastaturtabelle erwartet genau einen Tabellennamen"));
        default: return failure(QStringLiteral("%1 erwartet genau eine Datei").arg(command));
        }
    }
    r.operand = words.first();
    if (r.action == Action::SendMakro && r.checksum)
        return failure(QStringLiteral("Ein Makro bestätigt das Terminal selbst (ACK): --pruefsumme gilt nur für "
                                      "Zeichnungen und Befehlstexte"));
    if (r.action == Action::SendTastaturtabelle && r.checksum)
        return failure(QStringLiteral("Eine Tastaturtabelle bestätigt das Terminal selbst (ACK): --pruefsumme gilt "
                                      "nur für Zeichnungen und Befehlstexte"));
    // Reached with a checksum only for drawings and command texts, since the two checks above have
    // turned away macros and keyboard tables.
    if (r.bus && r.checksum)
        return failure(QStringLiteral("Mit --bus wird die Prüfsumme für jedes Terminal nach Tabelle ZEBU "
                                      "geprüft; --pruefsumme gilt nur für ein einzelnes Terminal"));
    return {r, {}};
}

QString helpText()
{
    // The port range and the exit codes are written out by hand: a change to ComMap::Ports or
    // ExitCode needs the same change in this text.
    return QStringLiteral(
        "Aufruf: varnu-cli BEFEHL [OPTIONEN]\n"
        "\n"
        "Sendet gespeicherte Inhalte der Datenbank varnu.db und Dateien an ein ZEBU-Terminal oder an die\n"
        "registrierten Busterminals, ohne Fenster.\n"
        "\n"
        "Befehle:\n"
        "  liste makros            gespeicherte Makros (Bezeichnung, Nummer, Typ)\n"
        "  liste tastaturtabellen  gespeicherte Matrix- und AT-Tastaturtabellen\n"
        "  liste profile           Schnittstellenprofile\n"
        "  liste terminals         registrierte Busterminals (Tabelle ZEBU)\n"
        "  makro NAME              das Makro NAME unter seiner Nummer ins EEPROM schreiben\n"
        "  tastaturtabelle NAME    die Matrix- oder AT-Tastaturtabelle NAME unter ihrer Nummer ins\n"
        "                          EEPROM schreiben und aktivieren\n"
        "  zeichnung DATEI.wmf     die Zeichnung an das Display senden\n"
        "  befehlstext DATEI.txt   einen gespeicherten Befehlstext an das Display senden\n"
        "\n"
        "Optionen:\n"
        "  --port P       Schnittstelle: Com 1 bis Com 6 (oder nur die Nummer) oder ein Gerätepfad\n"
        "                 wie /dev/ttyUSB0; ohne --port die Schnittstelle des gespeicherten Profils\n"
        "  --bus          an alle aktiven Busterminals der Tabelle ZEBU senden; Terminals mit\n"
        "                 Prüfsumme werden danach geprüft\n"
        "  --pruefsumme   ein einzelnes Terminal nach dem Senden nach seiner Prüfsumme fragen\n"
        "  --help         diese Hilfe\n"
        "  --version      die Programmversion\n"
        "\n"
        "Meldungen stehen auf der Fehlerausgabe, Listen auf der Standardausgabe.\n"
        "\n"
        "Rückgabewerte:\n"
        "  0  erfolgreich\n"
        "  2  Aufruf falsch (unbekannter Befehl oder Option)\n"
        "  3  Eingabe fehlerhaft (Datei fehlt oder ist unlesbar, Name unbekannt, Makro oder Tabelle\n"
        "     nicht sendbar)\n"
        "  4  Schnittstelle öffnet nicht oder Schreiben fehlgeschlagen\n"
        "  5  Terminal antwortet nicht, meldet einen Fehler (NAK) oder eine falsche Prüfsumme\n"
        "  6  Datenbank nicht lesbar\n"
        "\n"
        "Die Datenbank liegt im Datenverzeichnis ($VARNU_HOME, sonst ~/.local/share/varnu).\n");
}

} // namespace Cli
