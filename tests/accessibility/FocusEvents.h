#pragma once

#include <ostream>
#include <string>
#include <vector>

struct _AtspiEvent;
struct _AtspiEventListener;

// The objects that tell the accessibility bus they have taken the keyboard focus, as a screen
// reader hears them, in the order they tell it, from the construction on. What has arrived is
// handed over by the event loop, which the test's waits run.
class FocusEvents {
public:
    struct Taken {
        std::string role;
        std::string name;
        // The document window it lies in; empty outside of one.
        std::string window;
        bool operator==(const Taken&) const = default;
    };

    FocusEvents();
    ~FocusEvents();
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;

    const std::vector<Taken>& All() const { return m_taken; }
    void Clear() { m_taken.clear(); }

private:
    static void OnEvent(_AtspiEvent* event, void* self);

    _AtspiEventListener* m_listener;
    std::vector<Taken> m_taken;
};

// How a test failure shows one.
void PrintTo(const FocusEvents::Taken& taken, std::ostream* out);
