#pragma once
// A run-time failure with a number and a description, as the handlers report it
// ("<description> / <tag>"). Thrown by the port and the recordset layer; caught by the
// procedure that owns the failure report.
#include <QString>
#include <exception>

struct VarnuError : std::exception {
    int number = 0;
    QString description;
    VarnuError(int n, QString d) : number(n), description(std::move(d)) {}
    const char* what() const noexcept override { return "VarnuError"; }
};

// Numbers the program tells apart.
namespace ErrNo {
constexpr int Unnumbered = 0;             // a failure with a text only (a drawing file's reader)
constexpr int ObjectNotSet = 91;          // a table the start-up could not open is used
constexpr int InvalidUseOfNull = 94;      // an empty field where a number is needed
constexpr int BitmapTooLarge = 30002;     // a bitmap beyond what the terminal takes
constexpr int NoCurrentRecord = 3021;     // silent at start-up
constexpr int PortOpenNotAllowed = 8000;  // a property that cannot change while the port is open
constexpr int PortNotFound = 8002;        // "Schnittstelle nicht vorhanden"
constexpr int PortInUse = 8005;           // "Schnittstelle belegt"
constexpr int InvalidPropertyValue = 380; // a port property value the port cannot take
constexpr int PortAccessDenied = 8017;    // no permission for the device (e.g. not in group dialout)
constexpr int PortNotOpen = 8018;         // operation needs an open port
constexpr int PortOpenFailed = 8019;      // the device refused the opening for another reason
// Database layer (numbers as the classic database engine used them).
constexpr int InvalidArgument = 3001;
constexpr int UpdateWithoutEdit = 3020; // Update/setField without Edit or AddNew
constexpr int DatabaseFiles = 3024;     // delivered SQL or the database file cannot be found/created
constexpr int DatabaseReadOnly = 3027;  // varnu.db is write-protected
constexpr int DatabaseCorrupt = 3049;   // varnu.db is not a usable database
constexpr int TableNotFound = 3078;     // record source names no table
constexpr int SqlFailed = 3146;         // the engine refused a statement
constexpr int InvalidBookmark = 3159;
constexpr int RecordDeleted = 3167;       // the current record was deleted meanwhile
constexpr int ItemNotFound = 3265;        // unknown field name
constexpr int JetImportFailed = 3343;     // a Jet varnu.mdb could not be carried over
constexpr int JetImportIncomplete = 3344; // a Jet varnu.mdb came over with tables left out or short
constexpr int NotOpen = 3420;             // database closed or not opened
constexpr int TypeMismatch = 3421;        // a value that does not fit the field
}
