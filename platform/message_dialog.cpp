// SPDX-License-Identifier: MIT

#include "platform/message_dialog.h"

#include <cstdio>

namespace qz {
namespace {

// Passes each message request to the installed handler, or to stderr when there is none, in which
// case the request's default answer is returned. The handler is one shared value that showMessage
// reads and setMessageHandler replaces.
MessageResult writeToStderr(const MessageRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
    return defaultAnswer(request);
}

// A static inside the function is built on first use, so a handler can be installed even while
// other static objects are being initialised.
MessageHandler &currentHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

MessageResult defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageResult::Yes;
    }
    return MessageResult::Ok;
}

MessageResult showMessage(const MessageRequest &request)
{
    const MessageHandler &handler = currentHandler();
    return handler ? handler(request) : writeToStderr(request);
}

void showMessage(MessageKind kind, const QString &title, const QString &text)
{
    showMessage(MessageRequest{kind, title, text, MessageButtons::Ok, std::nullopt});
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

MessageResult defaultAnswer(const MessageRequest &request)
{
    // A YesNo request that names No answers No; without a named button it answers Yes.
    return request.defaultButton.value_or(defaultAnswer(request.buttons));
}

} // namespace qz
