#pragma once
// SaveMakro and NewMakro on a view of table Makro, free of widgets: the questions and the
// refresh of the page go through a host, so every branch can be tested with scripted answers.
#include <QString>
#include <QVariant>
#include <optional>

class Recordset;

// What SaveMakro needs of the page it stores for.
class SaveMakroHost {
public:
    virtual ~SaveMakroHost() = default;
    // Input prompt "Bezeichnung für dieses Makro :"; the empty text when cancelled.
    virtual QString askName(const QString& proposal) = 0;
    // Message with an OK button.
    virtual void tell(const QString& text) = 0;
    // "Bezeichnung '<name>' existiert schon, überschreiben ?" (Yes/No, title "Speichern").
    virtual bool confirmOverwrite(const QString& name) = 0;
    // NewMakro added a record: the list gets an entry for it.
    virtual void makroAdded(const QString& name, const QVariant& bookmark) = 0;
    // After a write: bound fields up to date, filter re-applied, list refilled.
    virtual void afterSave() = 0;
};

struct MakroDaten {
    QString sName;
    QString sArt;
    QString sText;
    int iNummer = -1;
    bool bAnlegen = false;
    bool bOhneFrage = false;
};

namespace MakroTabelle {

inline constexpr int MaxNamenLaenge = 30;
inline const QString NeuerName = QStringLiteral("(neuer Name)");

enum class Ergebnis { Gespeichert, Abgebrochen, Fehler };

// Adds a blank record ("(neuer Name)", number -1, no type, no value) to the view, makes it
// current and reports it to the host. Throws VarnuError on a database failure.
void NewMakro(Recordset& view, SaveMakroHost& host);

// The whole SaveMakro; failures are told as "<description> / SaveMacro / ".
Ergebnis SaveMakro(Recordset& view, SaveMakroHost& host, const MakroDaten& daten);

// The fields the user changed in the current record; the others stay as stored.
struct MakroAenderung {
    std::optional<QString> bezeichnung;
    std::optional<long long> nummer; // below 0 is stored as -1, no terminal number
    std::optional<QString> wert;
};
// Writes the changes into the current record in one edit; a failure leaves the record as it
// was and throws VarnuError (3021 without a current record).
void AendereMakro(Recordset& view, const MakroAenderung& aenderung);
// Deletes the current record; throws VarnuError.
void LoescheMakro(Recordset& view);

// The prompt and messages, as the user sees them.
QString eingabeText();
QString ueberschreibenFrage(const QString& name);

} // namespace MakroTabelle
