// SPDX-License-Identifier: MIT

#include "database/server_list.h"

#include <QRegularExpression>
#include <QStringList>

namespace qz {

// A host that holds a colon is an IPv6 address and gets brackets, so that its own colons stay
// apart from the one before the port: "::1" with port 3307 gives "[::1]:3307". Port 0 is left out.
QString ServerAddress::text() const
{
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return port > 0 ? shownHost + QLatin1Char(':') + QString::number(port) : shownHost;
}

namespace {

ServerAddress parseOne(const QString &sEntry, int iDefaultPort)
{
    // The whole entry with the default port is the starting value, so "::1" or a "[" without its
    // "]" stays the host as written.
    ServerAddress address{sEntry, iDefaultPort > 0 ? iDefaultPort : 0};
    QString sPort;
    if (sEntry.startsWith(QLatin1Char('['))) {
        // [IPv6] or [IPv6]:port
        const qsizetype close = sEntry.indexOf(QLatin1Char(']'));
        if (close > 0) {
            address.host = sEntry.mid(1, close - 1);
            if (sEntry.mid(close + 1).startsWith(QLatin1Char(':')))
                sPort = sEntry.mid(close + 2);
        }
    } else if (sEntry.count(QLatin1Char(':')) == 1) {
        // host:port; an IPv6 address without brackets (several colons) has no port.
        const qsizetype colon = sEntry.indexOf(QLatin1Char(':'));
        address.host = sEntry.left(colon);
        sPort = sEntry.mid(colon + 1);
    }
    // A missing, non-numeric or out-of-range port ("host:abc", "host:70000") leaves the default
    // port in place; the host is still cut at the colon.
    bool bNumber = false;
    const int iPort = sPort.toInt(&bNumber);
    if (bNumber && iPort > 0 && iPort < 65536)
        address.port = iPort;
    return address;
}

} // namespace

QList<ServerAddress> parseServerList(const QString &sServers, int iDefaultPort)
{
    // A run of separators counts as one, so "a, b" gives two entries.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QList<ServerAddress> servers;
    for (const QString &sEntry : sServers.split(separators, Qt::SkipEmptyParts))
        servers.append(parseOne(sEntry, iDefaultPort));
    // Callers can rely on at least one entry.
    if (servers.isEmpty())
        servers.append(ServerAddress{QString(), iDefaultPort > 0 ? iDefaultPort : 0});
    return servers;
}

QString serverListText(const QList<ServerAddress> &servers)
{
    QStringList texts;
    for (const ServerAddress &server : servers)
        texts.append(server.text().isEmpty() ? QStringLiteral("localhost") : server.text());
    return texts.join(QStringLiteral(", "));
}

} // namespace qz
