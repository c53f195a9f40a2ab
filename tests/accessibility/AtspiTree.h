#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _AtspiAccessible;

// One object of the accessibility tree as a client of the AT-SPI bus reads it (libatspi).
class AtspiTree {
public:
    AtspiTree() = default;
    explicit AtspiTree(_AtspiAccessible* object); // takes the reference

    // The running application whose process is `pid`, once it has joined the bus; none of what
    // is read of it is cached.
    static AtspiTree Application(long long pid);

    explicit operator bool() const { return bool(m_object); }
    std::string Role() const;
    std::string Name() const;
    std::string Description() const;
    bool IsShowing() const;
    bool IsEnabled() const;
    bool IsChecked() const;
    bool IsFocused() const;
    std::vector<AtspiTree> Children() const;
    AtspiTree Parent() const;
    // The name of the nearest document window (a frame inside the main window's) that holds this
    // object; empty outside of one.
    std::string DocumentWindowName() const;
    // This object and everything below it, depth first, in the order of the children.
    void Walk(const std::function<void(const AtspiTree&)>& visit) const;
    // The first object, depth first, for which `match` holds.
    AtspiTree Find(const std::function<bool(const AtspiTree&)>& match) const;
    AtspiTree Find(const std::string& role, const std::string& name) const;
    std::vector<std::string> ActionNames() const;
    // The key that its first action is bound to, as assistive technology reads it; empty for none.
    std::string KeyBinding() const;
    // Carries out the named action; false when the object has none of that name.
    bool DoAction(const std::string& action) const;
    bool GrabFocus() const;
    // The middle of the object on the screen, in x and y.
    std::pair<int, int> ScreenMiddle() const;
    // The text of an object with a text interface.
    std::string Text() const;

private:
    bool HasState(int state) const;

    std::shared_ptr<_AtspiAccessible> m_object;
};
