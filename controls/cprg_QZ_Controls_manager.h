#pragma once
// SPDX-License-Identifier: MIT
// What a control of the kit needs of the form data manager it belongs to.
// The form manager TQZM_ implements this interface; a control holds it through
// QPointer (property QZM), so the link clears itself when the manager goes.
//
// Without a manager the controls use the default state colours and write no
// SQL text: only a manager knows the dialect of the database it saves to.

#include "controls/cprg_QZ_Controls_colors.h"
#include "database/sql_dialect.h"
#include "util/cmod_date.h"

#include <QObject>
#include <QPushButton>
#include <QString>

namespace qz {

class ControlManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ControlManager() override = default;

    // State colours (TColor, $00BBGGRR).
    virtual TColor QzmColorEnabled() const = 0;
    virtual TColor QzmColorDisabled() const = 0;
    virtual TColor QzmColorForced() const = 0;
    virtual TColor QzmColorChanged() const = 0;
    virtual TColor QzmColorChangedDis() const = 0;

    // Some own control (QzmIsChanged), or some control of the form whatever
    // its manager (QzmIsChangedAll), reports QzmModified.
    virtual bool QzmIsChanged() const = 0;
    virtual bool QzmIsChangedAll() const = 0;

    // The form's save, undo and exit buttons; nullptr where none is linked.
    virtual QPushButton *QzmButtonSpeichern() const = 0;
    virtual QPushButton *QzmButtonRueck() const = 0;
    virtual QPushButton *QzmButtonExit() const = 0;

    // The SQL dialect of the manager's database, in which its controls write
    // their values (QzmTextSQL); nullptr where the manager knows none.
    virtual const qz::SqlDialect *QzmDialect() const = 0;

    // Called by a control after it changed; raises OnQzmChangeClick.
    void QzmNotifyChangeClick(QObject *Sender, bool bIsChanged) { emit OnQzmChangeClick(Sender, bIsChanged); }

signals:
    void OnQzmChangeClick(QObject *Sender, bool bIsChanged);
};

} // namespace qz
