#pragma once
// The one store of named terminal content (table Makro). The macro page implements it and
// registers itself; the keyboard pages, the drawing page and the text page store through it.
#include <QString>

class MakroStore {
public:
    virtual ~MakroStore();

    // Stores sText under a name in the macro page's current view. sName is the proposal
    // (asked from the user unless sArt is "Terminal" or bOhneFrage); sArt one of "Makro",
    // "MatrixTab", "ATTab", "Grafik", "Terminal"; iNummer below 0 is stored as -1;
    // bAnlegen creates a record when the name is not found (otherwise the current record is
    // renamed); bOhneFrage stores over an existing name without asking. Failures and
    // cancelling are shown to the user, not returned.
    virtual void SaveMakro(const QString& sName, const QString& sArt, const QString& sText, int iNummer, bool bAnlegen,
                           bool bOhneFrage) = 0;

    // The registered store, or nullptr while no macro page exists.
    static MakroStore* instance();
    // Registration by the implementation (and by tests with a fake); nullptr unregisters.
    static void setInstance(MakroStore* store);
};
