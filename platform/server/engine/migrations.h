#pragma once
#include "platform/server/engine/server.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace server {

// Brings a database file's schema up to date: each schema file is applied once, in the order
// of the files' names, inside its own transaction, and recorded by name and content hash in the
// table `talmeron_schema_version`; a file whose text has changed since it was applied stops the
// opening with an error naming it. A file that exists keeps its data: a newer program applies only
// the files it has not seen, so the file is upgraded in place and never dropped.
namespace migrations {

using SchemaFile = std::pair<QString, QString>; // name, text

// Applies the files not yet recorded. Throws db::Error naming the file when one fails; the
// failed file leaves nothing behind. A file whose version table names a file neither in `files`
// nor in `retiredFiles` (applied by an earlier program, renamed or taken out by a later one) was
// upgraded by a newer program: it is refused before anything is written.
void apply(Server& server, std::vector<SchemaFile> files, const QStringList& retiredFiles = {});

// The hash recorded for a file's text (SHA-256 in hex; line ends do not count).
QString contentHash(const QString& text);

// Names of the files applied so far, in the order they were applied.
QStringList applied(Server& server);

// The schema as the files leave it, written as they write it: every table, view, index and
// trigger that still stands, each with the statement that made it last (a view made again in a
// later file shows only the later text) and, for a table, the ALTER statements that added to
// it, with its indexes and triggers; each under a line naming the files it comes from. Objects
// come in the order they were first made. Rows the files insert are no part of it. The setup's
// databases read the names; its schema files are the files.
QString currentDefinitions(const Server::Setup& setup);

} // namespace migrations
} // namespace server
