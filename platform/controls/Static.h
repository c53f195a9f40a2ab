#pragma once

#include "Wnd.h"

// A static control: a label, an icon or a frame.
class CStatic : public CWnd {};
