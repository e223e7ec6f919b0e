#pragma once
// A named console command: its id, a description and the usage format.

#include <string>
#include <utility>

namespace Utils {

class DebugCommandBase {
public:
    DebugCommandBase(std::string id, std::string description, std::string format)
        : _commandId(std::move(id)), _commandDescription(std::move(description)), _commandFormat(std::move(format)) {}
    virtual ~DebugCommandBase() = default;

    const std::string& CommandId() const { return _commandId; }
    const std::string& CommandDescription() const { return _commandDescription; }
    const std::string& CommandFormat() const { return _commandFormat; }

private:
    std::string _commandId;
    std::string _commandDescription;
    std::string _commandFormat;
};

}  // namespace Utils
