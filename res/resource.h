#pragma once

#include "platform/AfxTypes.h"

// Resources of the main window (menu, accelerators, icon, toolbar, title) and of the document type
// (document strings, document window menu, document icon).
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_MODELTYPE = 129;
constexpr UINT IDD_ABOUTBOX = 100;
