#pragma once

#include "support/messageask.h"

#include <utility>

namespace TestSupport {

// Answers the program's message boxes with `answer` for as long as it lives,
// then puts back whatever answered before, also when a test fails half-way:
//     TestSupport::MessageAnswer ignore([](const QString &, int, const QString &) {
//         return MessageStyle::IDIGNORE; });
class MessageAnswer
{
public:
    explicit MessageAnswer(MessageAsk::Function answer)
        : m_previous(MessageAsk::SetFunction(std::move(answer)))
    {}
    ~MessageAnswer() { MessageAsk::SetFunction(std::move(m_previous)); }

    MessageAnswer(const MessageAnswer &) = delete;
    MessageAnswer &operator=(const MessageAnswer &) = delete;

private:
    MessageAsk::Function m_previous;
};

} // namespace TestSupport
