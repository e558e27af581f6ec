#include "journallocation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Gives tr() the Journal context, shared with the other journal files.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

JournalLocation JournalLocation::defaultLocation()
{
    JournalLocation location;
    location.path = QDir(dataFolder()).filePath(QStringLiteral("journal.sqlite"));
    return location;
}

JournalLocation JournalLocation::parse(const QString& text, QString* error)
{
    if (text.isEmpty())
        return defaultLocation();
    const bool server = text.startsWith(QLatin1String("postgresql://")) ||
                        text.startsWith(QLatin1String("postgres://"));
    if (!server) {
        JournalLocation location;
        location.path = text;
        return location;
    }

    // Taken apart by hand: QUrl refuses a percent-encoded socket folder as a host.
    JournalLocation location;
    location.kind = Kind::PostgreSQL;
    const QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
    // The first raw '/' ends the authority; a socket folder's slashes are percent-encoded and so
    // do not. Example: line@%2Frun%2Fpostgresql/journal gives user line, host /run/postgresql once
    // decoded, database journal, port left at 5432.
    const int slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    const QString userInfo = at < 0 ? QString() : authority.left(at);
    QString hostPort = authority.mid(at + 1);

    // error must point to a string for a server address; once it is set, the returned location is
    // not to be used.
    if (userInfo.contains(QLatin1Char(':'))) {
        *error = Tr::tr("the journal's address carries a password; keep the password in the "
                        "keyring (tarnctl journal login) or in PGPASSWORD instead");
        return location;
    }
    location.user = QUrl::fromPercentEncoding(userInfo.toUtf8());
    // The last ':' starts the port, e.g. db:6543 gives 6543; a non-number or 0 is refused.
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        location.port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok || location.port < 1 || location.port > 65535) {
            *error = Tr::tr("the journal's port must be a number from 1 to 65535");
            return location;
        }
        hostPort.truncate(colon);
    }
    location.host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    const QString path = slash < 0 ? QString() : rest.mid(slash + 1);
    location.database = QUrl::fromPercentEncoding(path.section(QLatin1Char('?'), 0, 0).toUtf8());

    // An empty part, a query, a fragment or a second path level makes the address unusable.
    if (location.user.isEmpty() || location.host.isEmpty() || location.database.isEmpty() ||
        path.contains(QLatin1Char('?')) || path.contains(QLatin1Char('#')) ||
        path.contains(QLatin1Char('/')))
        *error = Tr::tr("the journal's address must read postgresql://USER@HOST[:PORT]/DB");
    return location;
}

QString JournalLocation::displayName() const
{
    if (kind == Kind::SQLite)
        return path;
    // Joined, not arg()ed: percent signs of the encoded parts would be read as placeholders.
    auto encoded = [](const QString& part) {
        return QString::fromUtf8(QUrl::toPercentEncoding(part));
    };
    return QStringLiteral("postgresql://") + encoded(user) + QLatin1Char('@') + encoded(host) +
           QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + encoded(database);
}

QString JournalLocation::keyringAccount() const
{
    // Raw parts, not percent-encoded: a socket host reads as /run/postgresql here.
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString JournalLocation::spoolPath() const
{
    // Sixteen hex digits of the SHA-256 of displayName name the spool, one file per address; since
    // displayName always writes the port, host/db and host:5432/db share a spool.
    const QByteArray key =
        QCryptographicHash::hash(displayName().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(dataFolder())
        .filePath(QStringLiteral("journal-spool/%1.sqlite").arg(QString::fromLatin1(key)));
}
