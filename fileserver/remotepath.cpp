#include "remotepath.h"

#include "fileserverlog.h"

namespace RemotePath {

QString join(const QString& dir, const QString& name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString resolve(const QString& current, const QString& dir)
{
    if (dir != QLatin1String(".."))
        return join(current, dir);
    const int slash = current.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return current;
    // Going up from a folder just below the root must open the root, not an empty path.
    return slash == 0 ? QStringLiteral("/") : current.left(slash);
}

bool isListed(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        qCWarning(lcFileServer) << "Remote entry with an unsafe name dropped:" << name;
        return false;
    }
    return !name.startsWith(QLatin1Char('.')) ||
           (name.size() > 1 && name.at(1) == QLatin1Char('.'));
}

} // namespace RemotePath
