#pragma once
// The AT keyboard's recoding rules, free of widgets: the learn list of pairs (key to change,
// new key), the table command "EWK" built from it, and reading such a command back into pairs.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace keyboard {

struct ATPaar {
    int alt = 0; // the code of the key to change
    int neu = 0; // the code it becomes
    friend bool operator==(const ATPaar&, const ATPaar&) = default;
};

// The pairs of the grid, in row order. A key to change stands in one row only: learning it
// again replaces its pair.
class ATLernListe {
public:
    ATLernListe() = default;
    explicit ATLernListe(QVector<ATPaar> paare) : m_paare(std::move(paare)) {}

    // Returns the row (0-based among the pairs) that now holds the pair; a new pair goes last.
    int lerne(int alt, int neu);
    void leeren() { m_paare.clear(); }
    [[nodiscard]] const QVector<ATPaar>& paare() const { return m_paare; }
    [[nodiscard]] bool leer() const { return m_paare.isEmpty(); }

private:
    QVector<ATPaar> m_paare;
};

// "<ESC>EWK" n "," smallest old code {"," new code} ";" for every code from the smallest to
// the largest old code (codes without a pair map to themselves). Empty without pairs.
[[nodiscard]] QByteArray CreateATTab(int n, const QVector<ATPaar>& paare);

struct ATTabAnzeige {
    QVector<ATPaar> paare; // the codes that map to another one, as far as the text could be read
    QString error;         // empty when the whole table was read
};

// Reads a table command back: after the command head the start code, then one value per code.
// A value that is not hexadecimal (one or two digits) or a code past 255 ends the reading with
// an error; the pairs read before stay.
[[nodiscard]] ATTabAnzeige ReadATTab(const QByteArray& text);

// "a / 97": a key as the learn labels show it.
[[nodiscard]] QString keyLabel(int code);
// The character of a code as the grid shows it (Windows-1252).
[[nodiscard]] QString keyCharacter(int code);

} // namespace keyboard
