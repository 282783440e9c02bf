#pragma once
// Runs the delivered SQL files (data/*.sql) on a connection: statements split at ";" outside
// quotes and comments, all in one transaction.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace DbScript {

// The statements of an SQL text, without comments and empty statements.
[[nodiscard]] QStringList split(const QString& sql);

// Reads <programDirectory>/data/<name>; throws VarnuError when it is missing.
[[nodiscard]] QString load(const QString& name);

// Executes every statement in one transaction; throws VarnuError with the failing statement.
void run(QSqlDatabase db, const QString& sql, const QString& origin);

} // namespace DbScript
