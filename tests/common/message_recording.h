#pragma once
// SPDX-License-Identifier: MIT
// Records the messages the code under test shows instead of showing them.
//
//     std::vector<qz::MessageRequest> shown;
//     const qz::test::MessageRecording recording(shown);

#include "platform/message_dialog.h"

namespace qz::test {

// While it lives, every message is appended to the given list and answered
// with Ok; the handler before it comes back afterwards.
template <typename List>
class MessageRecording {
public:
    explicit MessageRecording(List &shown)
        : m_handler([&shown](const MessageRequest &request) {
              shown.push_back(request);
              return MessageResult::Ok;
          })
    {
    }

private:
    ScopedMessageHandler m_handler;
};

} // namespace qz::test
