#pragma once

#include "AfxTypes.h"

// The framework's own messages.
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61701;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61702;
constexpr UINT AFX_IDP_UNREG_DONE = 61703;
constexpr UINT AFX_IDS_ALLFILTER = 61704;
constexpr UINT AFX_IDS_OPENFILE = 61705;
constexpr UINT AFX_IDS_SAVEFILE = 61706;
constexpr UINT AFX_IDP_NOT_SUPPORTED = 61707;
// %1 the printer, %2 why.
constexpr UINT AFX_IDP_PRINT_FAILED = 61708;
constexpr UINT AFX_IDP_NO_PRINTER = 61709;
// File error messages, one per cause, in the order of CFileException's causes.
constexpr UINT AFX_IDP_FILE_NONE = 61720;

const char* AfxFrameworkString(UINT nID);
