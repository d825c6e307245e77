#pragma once
// SPDX-License-Identifier: MIT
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
    // nativeCode: the database's own error number as text ("2006"), where it gave one.
    explicit DbError(QString message, QString nativeCode = QString())
        : m_message(std::move(message)), m_nativeCode(std::move(nativeCode)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const QString &nativeCode() const { return m_nativeCode; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_nativeCode;
    QByteArray m_utf8;
};

} // namespace qz
