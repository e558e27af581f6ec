#pragma once

#include <QString>

// Paths on the server as the listing walks them. Names come from the server and are checked
// before they are joined to anything.
namespace RemotePath {

// The directory that listing `dir` opens when `current` is the current one: ".." goes up, any
// other name goes down.
QString resolve(const QString& current, const QString& dir);
// `dir` + "/" + `name`, without doubling a trailing "/".
QString join(const QString& dir, const QString& name);
// Whether a listed name is shown: unsafe names (empty, "/" or NUL inside) and hidden names are
// dropped, ".." is kept.
bool isListed(const QString& name);

} // namespace RemotePath
