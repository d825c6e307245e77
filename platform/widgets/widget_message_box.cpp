// SPDX-License-Identifier: MIT

#include "platform/widgets/widget_message_box.h"
#include "platform/message_dialog.h"

#include <QApplication>
#include <QMessageBox>

namespace qz {
namespace {

// Answers message requests with a modal QMessageBox. Three mappings turn the request's kind,
// buttons and default button into Qt's values, and a fourth turns the pressed button back into a
// MessageResult. installWidgetMessageHandler() registers a lambda that runs these steps in turn,
// so the result is returned once the box has closed.
QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonFor(MessageResult result)
{
    switch (result) {
    case MessageResult::Ok: return QMessageBox::Ok;
    case MessageResult::Cancel: return QMessageBox::Cancel;
    case MessageResult::Yes: return QMessageBox::Yes;
    case MessageResult::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

MessageResult resultFor(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    // Ok shares this branch with every value not named above.
    default: return MessageResult::Ok;
    }
}

} // namespace

void installWidgetMessageHandler()
{
    setMessageHandler([](const MessageRequest &request) {
        // activeWindow() is null while no window of the application is active; the box then opens
        // without a parent.
        QMessageBox box(iconFor(request.kind), request.title, request.text,
                        buttonsFor(request.buttons), QApplication::activeWindow());
        // When the request names no default, QMessageBox picks one itself.
        if (request.defaultButton)
            box.setDefaultButton(buttonFor(*request.defaultButton));
        // Escape counts as pressing Cancel in a box that has that button, so it comes back as
        // MessageResult::Cancel.
        return resultFor(box.exec());
    });
}

} // namespace qz
