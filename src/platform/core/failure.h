#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// Every failure of the platform layer (database error, move past the end, missing field,
// focus on a hidden control, …). Handlers in silent mode skip the step that threw it.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace platform
