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
// The printer of AFX_IDP_PRINT_FAILED when the job named none.
constexpr UINT AFX_IDS_DEFAULT_PRINTER = 61710;
// %1 the file of a print-to that lacks its printer, driver or port.
constexpr UINT AFX_IDP_PRINT_TO_INCOMPLETE = 61711;
// File error messages, one per cause, in the order of CFileException's causes.
constexpr UINT AFX_IDP_FILE_NONE = 61720;
// Why nothing could be printed, the %2 of AFX_IDP_PRINT_FAILED; %1 where given is the cause
// that the spooler or the file system named.
constexpr UINT AFX_IDS_PRINTER_NOT_OPENED = 61740;
constexpr UINT AFX_IDS_SPOOLER_NOT_LOADED = 61741;
constexpr UINT AFX_IDS_NO_DEFAULT_QUEUE = 61742;
constexpr UINT AFX_IDS_NO_SUCH_QUEUE = 61743;
constexpr UINT AFX_IDS_QUEUE_STOPPED = 61744;
constexpr UINT AFX_IDS_QUEUE_NOT_ACCEPTING = 61745;
constexpr UINT AFX_IDS_JOB_REFUSED = 61746;
constexpr UINT AFX_IDS_OUTPUT_NOT_REGULAR = 61747;
constexpr UINT AFX_IDS_OUTPUT_NOT_WRITABLE = 61748;
constexpr UINT AFX_IDS_OUTPUT_INCOMPLETE = 61749;
// %1 the time limit in seconds.
constexpr UINT AFX_IDS_SPOOLER_NO_ANSWER = 61760;
// What a print waits for while the spooler does not answer.
constexpr UINT AFX_IDS_SPOOLER_WAIT = 61761;
// %1 why, as the reasons above.
constexpr UINT AFX_IDP_PRINTERS_NOT_LISTED = 61762;
// The window menu's entry after the ninth document window, its prompt, and the list that it
// opens: the list's caption and its label.
constexpr UINT AFX_IDS_MORE_WINDOWS = 61770;
constexpr UINT AFX_IDS_MORE_WINDOWS_PROMPT = 61771;
constexpr UINT AFX_IDS_SELECT_WINDOW = 61772;
constexpr UINT AFX_IDS_WINDOW_LIST = 61773;

const char* AfxFrameworkString(UINT nID);
