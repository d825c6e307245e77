#pragma once
// SPDX-License-Identifier: MIT
// The servers a profile names in DBSERVER: one, or several of a cluster
// ("host1,host2,host3", separated by commas, semicolons, blanks or line
// breaks), each with its own port as "host:port" ("[::1]:3307" for an IPv6
// address) or the profile's DBPORT.  A back-end that can reach several
// connects to the first that answers and, after losing one, to the next.

#include <QList>
#include <QString>

namespace qz {

struct ServerAddress {
    QString host;   // empty: the driver's default (the local server)
    int port = 0;   // 0: the driver's default port

    // "host" or "host:port" as the user wrote it, for messages.
    QString text() const;
    bool operator==(const ServerAddress &other) const = default;
};

// The servers of a DBSERVER value, in their order; a server without a port
// of its own gets iDefaultPort.  An empty value is one server, the default one.
QList<ServerAddress> parseServerList(const QString &sServers, int iDefaultPort);

// "host1:3306, host2:3306" for messages.
QString serverListText(const QList<ServerAddress> &servers);

} // namespace qz
