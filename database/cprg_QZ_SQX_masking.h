#pragma once
// SPDX-License-Identifier: MIT
// Keeping the connection password out of every text that leaves the database
// component: error texts, log lines and debug-logged statements.

#include "platform/application_log.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace qz {

// The text with the secret replaced by "****".  "Password=..." / "PWD=..." pairs
// of connection strings are masked whatever the secret is; the secret itself is
// masked wherever it stands when it has four characters or more, and as a whole
// word when it is shorter (masking every "a" of a text would make it unreadable).
QString maskSecret(const QString &sText, const QString &sSecret);

// The application object as a back-end of the database component sees it:
// every text passes through the mask first, then goes to the application
// object that was given at construction.  When that one goes away the
// entries are dropped and lines are formatted as without an application object.
// An error for which expectedConflict() is true (a clash that the retry
// around it tries again) goes to the debug log instead.
class MaskingApplicationLog : public ApplicationLog {
    Q_OBJECT
public:
    using Mask = std::function<QString(const QString &)>;
    using Predicate = std::function<bool()>;
    MaskingApplicationLog(ApplicationLog *oTarget, Mask mask, Predicate expectedConflict, QObject *parent = nullptr);

    QString LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction) override;
    void LogError(const QString &sText, bool bWrite) override;
    void LogInfo(const QString &sText, bool bWrite) override;
    void LogDebugInfo(const QString &sText, bool bWrite) override;
    bool debugEnabled() const override { return m_oTarget && m_oTarget->debugEnabled(); }

private:
    QPointer<ApplicationLog> m_oTarget;
    Mask m_mask;
    Predicate m_expectedConflict;
};

} // namespace qz
