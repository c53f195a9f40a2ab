/*
 * Wraps accessible objects of the AT-SPI bus so that tests can search, read and drive another
 * program's interface. Application picks the program out of the desktop by its process id; from
 * there Children and Parent move through the tree, and Walk and Find recurse over Children. Reads
 * ask libatspi anew on each call and keep no result here, which lets a test poll one node until it
 * changes. Errors are not collected: a failed call shows up as an empty string, an empty node,
 * false or {-1, -1}.
 */
#include "AtspiTree.h"

#include <atspi/atspi.h>

namespace {

// Takes over a string that libatspi allocated, so the caller must not free it or use it again.
// Null becomes an empty string.
std::string Take(gchar* text)
{
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

} // namespace

// Takes over the caller's reference and drops it when the last copy of the node goes. The deleter
// tests for null because it also runs for a node built from a null pointer, such as the parent of
// the topmost object.
AtspiTree::AtspiTree(AtspiAccessible* object)
    : m_object(object, [](AtspiAccessible* held) {
          if (held)
              g_object_unref(held);
      })
{
}

AtspiTree AtspiTree::Application(long long pid)
{
    AtspiTree desktop(atspi_get_desktop(0));
    for (const AtspiTree& application : desktop.Children())
        if (atspi_accessible_get_process_id(application.m_object.get(), nullptr) == guint(pid)) {
            // With caching on, libatspi could answer from values it holds, and a wait for a state
            // to change might not see the change.
            atspi_accessible_set_cache_mask(application.m_object.get(), ATSPI_CACHE_NONE);
            return application;
        }
    // An empty node means the program is not on the bus yet, so callers can repeat the call until
    // it joins.
    return {};
}

std::string AtspiTree::Role() const
{
    return Take(atspi_accessible_get_role_name(m_object.get(), nullptr));
}

std::string AtspiTree::Name() const
{
    return Take(atspi_accessible_get_name(m_object.get(), nullptr));
}

std::string AtspiTree::Description() const
{
    return Take(atspi_accessible_get_description(m_object.get(), nullptr));
}

bool AtspiTree::HasState(int state) const
{
    AtspiStateSet* states = atspi_accessible_get_state_set(m_object.get());
    const bool has = states && atspi_state_set_contains(states, AtspiStateType(state));
    if (states)
        g_object_unref(states);
    return has;
}

bool AtspiTree::IsShowing() const
{
    return HasState(ATSPI_STATE_SHOWING);
}

bool AtspiTree::IsEnabled() const
{
    return HasState(ATSPI_STATE_ENABLED);
}

bool AtspiTree::IsChecked() const
{
    return HasState(ATSPI_STATE_CHECKED);
}

bool AtspiTree::IsFocused() const
{
    return HasState(ATSPI_STATE_FOCUSED);
}

std::vector<AtspiTree> AtspiTree::Children() const
{
    std::vector<AtspiTree> children;
    const gint count = atspi_accessible_get_child_count(m_object.get(), nullptr);
    // A child that cannot be fetched is skipped, so positions in the result can differ from the
    // indexes on the bus.
    for (gint i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(m_object.get(), i, nullptr))
            children.emplace_back(child);
    return children;
}

AtspiTree AtspiTree::Parent() const
{
    return AtspiTree(atspi_accessible_get_parent(m_object.get(), nullptr));
}

std::string AtspiTree::DocumentWindowName() const
{
    // The document windows are frames within the main window's frame.
    std::vector<AtspiTree> frames;
    for (AtspiTree node = Parent(); node; node = node.Parent())
        if (node.Role() == "frame")
            frames.push_back(node);
    // Frames are gathered from the inside out: a check box in Model1 gives Model1 and then the
    // main window, so the front one is the answer. A toolbar button has only the main window above
    // it and gives an empty name.
    return frames.size() >= 2 ? frames.front().Name() : std::string();
}

void AtspiTree::Walk(const std::function<void(const AtspiTree&)>& visit) const
{
    visit(*this);
    for (const AtspiTree& child : Children())
        child.Walk(visit);
}

// Searches depth first, a node before its children, and stops at the first match. With two
// documents open, a control found in both comes from the one listed first.
AtspiTree AtspiTree::Find(const std::function<bool(const AtspiTree&)>& match) const
{
    if (match(*this))
        return *this;
    for (const AtspiTree& child : Children())
        if (AtspiTree found = child.Find(match))
            return found;
    return {};
}

AtspiTree AtspiTree::Find(const std::string& role, const std::string& name) const
{
    return Find([&](const AtspiTree& node) { return node.Role() == role && node.Name() == name; });
}

std::vector<std::string> AtspiTree::ActionNames() const
{
    std::vector<std::string> names;
    AtspiAction* action = atspi_accessible_get_action_iface(m_object.get());
    if (!action)
        return names;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count; ++i)
        names.push_back(Take(atspi_action_get_action_name(action, i, nullptr)));
    g_object_unref(action);
    return names;
}

std::string AtspiTree::KeyBinding() const
{
    AtspiAction* action = atspi_accessible_get_action_iface(m_object.get());
    if (!action)
        return {};
    // Only the first action's key is read, and index 0 is not asked for when there are no actions.
    std::string key = atspi_action_get_n_actions(action, nullptr) > 0
                          ? Take(atspi_action_get_key_binding(action, 0, nullptr))
                          : std::string();
    g_object_unref(action);
    return key;
}

bool AtspiTree::DoAction(const std::string& name) const
{
    const std::vector<std::string> names = ActionNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name)
            continue;
        // The position in ActionNames is the action's index on the bus, so that list must keep
        // every entry, even an empty name.
        AtspiAction* action = atspi_accessible_get_action_iface(m_object.get());
        const bool done = atspi_action_do_action(action, gint(i), nullptr);
        g_object_unref(action);
        return done;
    }
    return false;
}

// True tells only that the request was accepted; the focus can arrive later, so callers wait on
// IsFocused.
bool AtspiTree::GrabFocus() const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(m_object.get());
    if (!component)
        return false;
    const bool done = atspi_component_grab_focus(component, nullptr);
    g_object_unref(component);
    return done;
}

std::pair<int, int> AtspiTree::ScreenMiddle() const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(m_object.get());
    if (!component)
        return {-1, -1};
    AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    if (!extents)
        return {-1, -1};
    // Halves round down: x 100 with width 51 gives 125.
    const std::pair<int, int> middle{extents->x + extents->width / 2, extents->y + extents->height / 2};
    g_free(extents);
    return middle;
}

std::string AtspiTree::Text() const
{
    AtspiText* text = atspi_accessible_get_text_iface(m_object.get());
    if (!text)
        return {};
    // The end offset -1 stands for the end of the text.
    std::string result = Take(atspi_text_get_text(text, 0, -1, nullptr));
    g_object_unref(text);
    return result;
}
