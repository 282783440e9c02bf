#pragma once
// Opening the database at start-up, with the questions a damaged file raises behind a host:
// a broken varnu.db gives one question (set it aside and start afresh, or quit), a Jet
// carry-over with gaps asks whether to go on with what came over. Free of widgets.
#include <QString>

class DatabaseStartHost {
public:
    virtual ~DatabaseStartHost() = default;
    // Yes/No. True: the broken file is set aside and a fresh database made; false: Varnu ends.
    virtual bool askSetAside(const QString& text) = 0;
    // Yes/No. True: the database is made from what came over; false: Varnu ends.
    virtual bool askTakeIncomplete(const QString& text) = 0;
};

enum class DatabaseStart {
    Opened, // the database is open (perhaps write-protected: open() reported that by throwing)
    Quit,   // the user chose to end Varnu; nothing was changed
};

namespace StartDatabase {

// Database::open() with the questions put to host. Failures that leave nothing to decide
// (write-protected file or folder, a data folder that is a file, a Jet file that could not be
// read at all) throw VarnuError as Database::open() does, to be reported once.
[[nodiscard]] DatabaseStart open(DatabaseStartHost& host, const QString& path = {});

// The questions, as the user sees them.
[[nodiscard]] QString setAsideQuestion(const QString& file, const QString& why, const QString& aside);
[[nodiscard]] QString incompleteQuestion(const QString& report);

} // namespace StartDatabase
