#pragma once
// SPDX-License-Identifier: MIT
// Every message box of the system goes through showMessage().  The handler is
// replaceable: the widget layer installs a QMessageBox handler at start-up,
// tests install one that records the request, and GUI-free programs keep the
// default, which writes the text to stderr and answers with the default button.

#include <QString>
#include <functional>
#include <optional>

namespace qz {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    // The button Return presses (and the answer when nobody can be asked);
    // none: the first button.  A question whose "Ja" destroys data sets No.
    std::optional<MessageResult> defaultButton;
};

using MessageHandler = std::function<MessageResult(const MessageRequest &)>;

MessageResult showMessage(const MessageRequest &request);
// Shorthand for an OK box.
void showMessage(MessageKind kind, const QString &title, const QString &text);

// Installs a handler and returns the previous one; an empty handler restores the default.
MessageHandler setMessageHandler(MessageHandler handler);

// The answer a box gives when nobody can be asked: the first button.
MessageResult defaultAnswer(MessageButtons buttons);
// The same for one request: its default button when it names one.
MessageResult defaultAnswer(const MessageRequest &request);

// Installs a handler for the scope of a test and restores the previous one after.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler handler) : m_previous(setMessageHandler(std::move(handler))) {}
    ~ScopedMessageHandler() { setMessageHandler(std::move(m_previous)); }
    ScopedMessageHandler(const ScopedMessageHandler &) = delete;
    ScopedMessageHandler &operator=(const ScopedMessageHandler &) = delete;

private:
    MessageHandler m_previous;
};

} // namespace qz
