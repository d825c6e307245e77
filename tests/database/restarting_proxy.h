#pragma once
// SPDX-License-Identifier: MIT
// A TCP proxy on loopback in a thread of its own that stands in for a
// database server being restarted: goDown() cuts every connection and stops
// listening (a new connect is refused), comeUp() listens again on the same
// port.  The client blocks in its driver while the proxy works.

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

namespace qz::test {

class RestartingProxy : public QThread {
public:
    RestartingProxy(QString sHost, quint16 iPort) : m_sHost(std::move(sHost)), m_iPort(iPort)
    {
        start();
        m_ready.acquire();
    }
    ~RestartingProxy() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_iListening; }
    void goDown() { inThread([this] { down(); }); }
    void comeUp() { inThread([this] { m_server->listen(QHostAddress::LocalHost, m_iListening); }); }

protected:
    void run() override
    {
        QTcpServer server;
        m_server = &server;
        server.listen(QHostAddress::LocalHost, 0);
        m_iListening = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *client = server.nextPendingConnection()) {
                auto *upstream = new QTcpSocket(client);
                m_clients.append(client);
                upstream->connectToHost(m_sHost, m_iPort);
                QObject::connect(client, &QTcpSocket::readyRead, client,
                                 [client, upstream] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [client, upstream] { client->write(upstream->readAll()); });
                QObject::connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
                    upstream->abort();
                    client->deleteLater();
                });
                QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            }
        });
        m_ready.release();
        exec();
        down();
        m_server = nullptr;
    }

private:
    void down()
    {
        m_server->close();
        for (const QPointer<QTcpSocket> &client : std::as_const(m_clients))
            if (client)
                client->abort();
        m_clients.clear();
    }
    template <typename Fn>
    void inThread(Fn fn)
    {
        QSemaphore done;
        QMetaObject::invokeMethod(m_server, [&] {
            fn();
            done.release();
        });
        done.acquire();
    }

    QString m_sHost;
    quint16 m_iPort;
    std::atomic<quint16> m_iListening{0};
    QSemaphore m_ready;
    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_clients;
};

} // namespace qz::test
