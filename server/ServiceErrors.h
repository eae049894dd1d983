#pragma once
// The three ways a call can fail inside the service; each rolls the call's transaction back.

#include <stdexcept>
#include <string>

namespace server {

/// A refused request: answered with an HTTP status, an error name and a readable message.
class ServiceError : public std::runtime_error {
public:
    ServiceError(int status, std::string error, const std::string& message)
        : std::runtime_error(message), status_(status), error_(std::move(error)) {}
    int status() const { return status_; }
    const std::string& error() const { return error_; }

private:
    int status_;
    std::string error_;
};

/// An error a server-side function reports to its caller as {Error, Message}.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string error, const std::string& message)
        : std::runtime_error(message), error_(std::move(error)) {}
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

/// An argument of the wrong kind or out of range; the caller turns it into one of the above.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace server
