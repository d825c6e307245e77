#pragma once
// The failure of a data-access object.  The connection, dataset and script
// objects throw it when an operation fails; the database back-ends catch it
// at the call site and turn its
// message into their error text.  It never leaves the database layer.

#include <QByteArray>
#include <QString>
#include <exception>

namespace qz {

class DbError : public std::exception {
public:
    explicit DbError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace qz
