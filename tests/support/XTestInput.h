#pragma once

#include <functional>

struct _XDisplay;

// Input made on the X server itself through the XTest extension, as a user's devices give it:
// the server delivers it to whichever window is under the pointer, holds the grab or the focus.
namespace XTestInput {

// Runs `fake` on a connection of its own, then waits until the server has taken what it sent.
// False without a server or XTest, or when `fake` says it could not send.
bool Send(const std::function<bool(_XDisplay* display)>& fake);

} // namespace XTestInput
