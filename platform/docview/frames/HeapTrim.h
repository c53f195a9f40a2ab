#pragma once

// Gives back to the system the memory that closed document windows leave free in the C
// allocator. The allocator keeps what a window's views and GL context freed for later use, which
// after a burst of closed windows is most of what they held; one trim, a moment after the last
// window of a burst has gone, returns it. Nothing runs while no window closes.
class HeapTrim {
public:
    // A document window has gone: trims once no other one has gone for a moment.
    static void AfterWindowClosed();
};
