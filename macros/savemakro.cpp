#include "savemakro.h"

#include "logging.h"
#include "platform/database.h"
#include "platform/recordset.h"
#include "platform/varnuerror.h"

namespace MakroTabelle {

QString eingabeText() { return QStringLiteral("Bezeichnung für dieses Makro :"); }

QString ueberschreibenFrage(const QString& name)
{
    return QStringLiteral("Bezeichnung '") + name + QStringLiteral("' existiert schon, überschreiben ?");
}

void NewMakro(Recordset& view, SaveMakroHost& host)
{
    view.AddNew();
    view.setField(QStringLiteral("Bezeichnung"), NeuerName);
    view.setField(QStringLiteral("Nr_im_Display"), -1);
    view.Update();
    // The new record is current after Update even where the view's filter would not show it
    // (no type yet); its bookmark, not the position "last", identifies it.
    host.makroAdded(NeuerName, view.Bookmark());
}

namespace {
// Asks until a name is accepted; the empty text means cancelled.
QString frageName(SaveMakroHost& host, const QString& vorschlag)
{
    for (;;) {
        const QString antwort = host.askName(vorschlag);
        if (antwort.isEmpty())
            return {};
        if (antwort.size() > MaxNamenLaenge)
            host.tell(QStringLiteral("Bezeichnung max. 30 Zeichen"));
        else if (antwort == NeuerName)
            host.tell(QStringLiteral("Bezeichnung ungültig"));
        else
            return antwort;
    }
}
} // namespace

Ergebnis SaveMakro(Recordset& view, SaveMakroHost& host, const MakroDaten& d)
{
    try {
        Database::requireWritable(); // before a name is asked for that could not be stored
        bool fragen = d.sArt != QStringLiteral("Terminal") && !d.bOhneFrage;
        QString name = d.sName;
        for (bool fertig = false; !fertig;) {
            if (fragen) {
                name = frageName(host, d.sName);
                if (name.isEmpty())
                    return Ergebnis::Abgebrochen;
            }
            QVariant gemerkt;
            if (view.hasCurrent())
                gemerkt = view.Bookmark();
            if (!view.FindFirst(QStringLiteral("Bezeichnung"), name)) {
                if (d.bAnlegen)
                    NewMakro(view, host);
                else if (gemerkt.isValid())
                    view.setBookmark(gemerkt); // the current record takes the new name
                fertig = true;
            } else if (d.bOhneFrage || host.confirmOverwrite(name)) {
                fertig = true;
            } else {
                fragen = true; // asked again, whatever the type
            }
        }

        view.Edit();
        try {
            view.setField(QStringLiteral("Bezeichnung"), name);
            view.setField(QStringLiteral("Typ"), d.sArt);
            view.setField(QStringLiteral("lfdNr"), view.RecordCount() - 1);
            view.setField(QStringLiteral("Nr_im_Display"), d.iNummer < 0 ? -1 : d.iNummer);
            view.setField(QStringLiteral("Wert"), d.sText);
            view.Update();
        } catch (...) {
            if (view.isEditing())
                view.CancelUpdate();
            throw;
        }
        const QVariant gespeichert = view.Bookmark();

        host.afterSave();

        // The stored record becomes current again; by its bookmark, so that a duplicate
        // name found first does not take its place, and by name when the view lost it.
        if (!view.FindFirst(QStringLiteral("Bezeichnung"), name) || view.Bookmark() != gespeichert) {
            try {
                view.setBookmark(gespeichert);
            } catch (const VarnuError&) {
                view.FindFirst(QStringLiteral("Bezeichnung"), name);
            }
        }
        return Ergebnis::Gespeichert;
    } catch (const VarnuError& e) {
        qCWarning(lcMacros) << "SaveMakro:" << e.number << e.description;
        host.tell(e.description + QStringLiteral(" / SaveMacro / "));
        return Ergebnis::Fehler;
    }
}

void AendereMakro(Recordset& view, const MakroAenderung& aenderung)
{
    if (!view.hasCurrent())
        throw VarnuError(ErrNo::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    view.Edit();
    try {
        if (aenderung.bezeichnung)
            view.setField(QStringLiteral("Bezeichnung"), *aenderung.bezeichnung);
        if (aenderung.nummer)
            view.setField(QStringLiteral("Nr_im_Display"), *aenderung.nummer < 0 ? -1 : *aenderung.nummer);
        if (aenderung.wert)
            view.setField(QStringLiteral("Wert"), *aenderung.wert);
        view.Update();
    } catch (...) {
        if (view.isEditing())
            view.CancelUpdate();
        throw;
    }
}

void LoescheMakro(Recordset& view) { view.Delete(); }

} // namespace MakroTabelle
