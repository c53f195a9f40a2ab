/*
 * Registers one listener for focus changes and, as the event loop delivers them, turns each gain
 * of focus into a record of role, name and window, kept in order of arrival.
 */
#include "FocusEvents.h"

#include "AtspiTree.h"

#include <atspi/atspi.h>

namespace {

constexpr const char* kFocusEvent = "object:state-changed:focused";

} // namespace

FocusEvents::FocusEvents()
    : m_listener(atspi_event_listener_new(&FocusEvents::OnEvent, this, nullptr))
{
    atspi_event_listener_register(m_listener, kFocusEvent, nullptr);
}

FocusEvents::~FocusEvents()
{
    atspi_event_listener_deregister(m_listener, kFocusEvent, nullptr);
    g_object_unref(m_listener);
}

void FocusEvents::OnEvent(AtspiEvent* event, void* self)
{
    // detail1 is 1 when the focus is gained, 0 when it is lost.
    if (event->detail1 == 1 && event->source) {
        // AtspiTree takes over a reference, so one is added here; the event's own goes with
        // g_boxed_free.
        const AtspiTree source(ATSPI_ACCESSIBLE(g_object_ref(event->source)));
        static_cast<FocusEvents*>(self)->m_taken.push_back({source.Role(), source.Name(), source.DocumentWindowName()});
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void PrintTo(const FocusEvents::Taken& taken, std::ostream* out)
{
    *out << taken.role << " '" << taken.name << "'";
    if (!taken.window.empty())
        *out << " in " << taken.window;
}
