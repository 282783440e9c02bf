#pragma once
// Opening com1 on a port number with the messages of the port page, and the opening at
// start-up on the stored interface profile.
#include <QString>
#include <functional>

class QComboBox;
class Recordset;

// 0 when the port is open, else the error number (8002 missing, 8005 in use, others as they
// come). Shows its message with the exclamation icon; after a failure showNoPort() makes
// cboCom(13) show "(keine)" and Link::portFailure tells the Linux cause. Does nothing while
// bProgInit is set.
int OpenCom(int port, const std::function<void()>& showNoPort = {});

struct StartupHooks {
    std::function<void()> showNoPort;            // cboCom(13) shows "(keine)"
    std::function<void()> showSchnittstellePage; // cmdTab page 1 to the front
};
// The first painting's port opening: positions schnittstelle (the records of ctlComData) on
// the profile Default.schnittstelle names, clears bProgInit, opens com1 (result in
// bLinkFehler) and applies the profile's settings. Returns 0 when the port is open with them,
// else the error number (the port stays open with its previous settings when only they failed).
int OpenComAtStartup(Recordset& schnittstelle, Recordset& defaults, const StartupHooks& hooks = {});

// The change event of a cboCom member: selects the entry its text names (trailing blanks do
// not count); no match leaves the selection as it is.
void selectMatchingEntry(QComboBox& box);
