#pragma once

// Raised when an operation is asked of an object that cannot carry it out, such as attaching a
// control that the window does not have.
class CNotSupportedException {};
