#pragma once

// What a command carries beside its identifier when its sender has more to say than a menu item
// does. It travels along the command route as OnCmdMsg's pExtra, and a handler takes it by its
// own type (msg::command with an argument).
class CommandArgument {
public:
    virtual ~CommandArgument() = default;

protected:
    CommandArgument() = default;
    CommandArgument(const CommandArgument&) = default;
    CommandArgument& operator=(const CommandArgument&) = default;
};
