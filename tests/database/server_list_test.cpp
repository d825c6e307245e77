// SPDX-License-Identifier: MIT
// The servers of a profile's DBSERVER: one, or the nodes of a cluster.
#include "database/server_list.h"

#include <gtest/gtest.h>

using namespace qz;

namespace qz {
// Failures name the server as a user writes it.
inline void PrintTo(const ServerAddress &address, std::ostream *os)
{
    *os << '"' << address.text().toStdString() << '"';
}
} // namespace qz

namespace {

struct ListCase {
    const char *value;
    int defaultPort;
    QList<ServerAddress> expected;
};

TEST(ServerList, EveryFormOfAListGivesItsServersInOrder)
{
    const ListCase cases[] = {
        {"db1", 3306, {{"db1", 3306}}},
        {"db1,db2,db3", 0, {{"db1", 0}, {"db2", 0}, {"db3", 0}}},
        {"db1:3307, db2 ;db3:3309", 3306, {{"db1", 3307}, {"db2", 3306}, {"db3", 3309}}},
        // One per line: a value written with line breaks, and a file holding them as blanks.
        {"db1\r\ndb2\ndb3", 3306, {{"db1", 3306}, {"db2", 3306}, {"db3", 3306}}},
        {"  db1   db2  ", 0, {{"db1", 0}, {"db2", 0}}},
        {"127.0.0.1:33061,127.0.0.1:33062", 0, {{"127.0.0.1", 33061}, {"127.0.0.1", 33062}}},
        {"[::1]:3307,[fe80::1]", 3306, {{"::1", 3307}, {"fe80::1", 3306}}},
        {"::1", 3306, {{"::1", 3306}}},
        // A port that is none keeps the default.
        {"db1:x,db2:70000,db3:", 3306, {{"db1", 3306}, {"db2", 3306}, {"db3", 3306}}},
        {"", 3306, {{"", 3306}}},
        {" , ", 0, {{"", 0}}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseServerList(QString::fromUtf8(c.value), c.defaultPort), c.expected);
    }
}

TEST(ServerList, MessagesNameEachServerWithItsPort)
{
    EXPECT_EQ(serverListText(parseServerList(QStringLiteral("db1,[::1]:3307,"), 3306)),
              QStringLiteral("db1:3306, [::1]:3307"));
    EXPECT_EQ(serverListText(parseServerList(QString(), 0)), QStringLiteral("localhost"));
}

} // namespace
