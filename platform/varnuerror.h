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
constexpr int NoCurrentRecord = 3021;  // silent at start-up
constexpr int PortNotFound = 8002;     // "Schnittstelle nicht vorhanden"
constexpr int PortInUse = 8005;        // "Schnittstelle belegt"
constexpr int InvalidPropertyValue = 380; // a port property value the port cannot take
constexpr int PortAccessDenied = 8017; // no permission for the device (e.g. not in group dialout)
constexpr int PortNotOpen = 8018;      // operation needs an open port
}
