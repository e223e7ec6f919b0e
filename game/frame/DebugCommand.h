/*
 * Adds an action to the texts held by the base class. The base has no Invoke, because the argument
 * differs by specialization, so code holding a base pointer must cast to the matching type to run
 * the command.
 */
#pragma once
// Console commands with an action: DebugCommand<> takes no argument, DebugCommand<T1> one.

#include <functional>
#include <string>
#include <utility>

#include "game/frame/DebugCommandBase.h"

namespace Utils {

// Declared but not defined, so a use with two or more argument types does not compile.
template <class... T>
class DebugCommand;

template <>
class DebugCommand<> : public DebugCommandBase {
public:
    DebugCommand(std::string id, std::string description, std::string format, std::function<void()> command)
        : DebugCommandBase(std::move(id), std::move(description), std::move(format)), _command(std::move(command)) {}

    /// Runs the action.
    void Invoke() const {
        // Calling an empty std::function throws, so a command without an action does nothing
        // instead.
        if (_command) _command();
    }

private:
    std::function<void()> _command;
};

template <class T1>
class DebugCommand<T1> : public DebugCommandBase {
public:
    DebugCommand(std::string id, std::string description, std::string format, std::function<void(T1)> command)
        : DebugCommandBase(std::move(id), std::move(description), std::move(format)), _command(std::move(command)) {}

    /// Runs the action with `value`.
    void Invoke(T1 value) const {
        if (_command) _command(std::move(value));
    }

private:
    std::function<void(T1)> _command;
};

}  // namespace Utils
