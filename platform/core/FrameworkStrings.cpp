/*
 * Looks up the framework's built-in English texts by identifier in one constant table. The texts
 * come back as templates: %1 and %2 are still in them, and the caller fills them in, as
 * CFileException::Message does with the file name. Some entries are whole messages, while others
 * are fragments meant to be put into another entry, so their wording and punctuation have to fit
 * the sentence around them.
 */
#include "FrameworkStrings.h"

#include "AfxRes.h"

#include <map>

// Returns null for an identifier without an entry, so a caller must test the result before using
// it as text. A pointer that is not null refers to a string literal: it stays valid for the whole
// run and must not be freed.
const char* AfxFrameworkString(UINT nID)
{
    // Built on the first call and only read afterwards. Keys must be unique, because the map
    // silently keeps just one of two equal ones. The AFX_IDP_FILE_NONE offsets are the numeric
    // values of CFileException's causes, so a new cause needs its text at the same offset. The
    // printing reasons start in lower case and have no full stop because they become the %2 of
    // AFX_IDP_PRINT_FAILED: "Nothing could be printed on the default printer: the printer is
    // stopped."
    static const std::map<UINT, const char*> strings{
        {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
        {AFX_IDP_UNREG_DONE, "System registry entries have been removed and the INI file (if any) was deleted."},
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDS_SCFIRST + 0, "Change the window size"},
        {AFX_IDS_SCFIRST + 1, "Change the window position"},
        {AFX_IDS_SCFIRST + 2, "Reduce the window to an icon"},
        {AFX_IDS_SCFIRST + 3, "Enlarge the window to full size"},
        {AFX_IDS_SCFIRST + 4, "Switch to the next document window"},
        {AFX_IDS_SCFIRST + 5, "Switch to the previous document window"},
        {AFX_IDS_SCFIRST + 6, "Close the active window and prompts to save the documents"},
        {AFX_IDS_SCFIRST + 18, "Restore the window to normal size"},
        {AFX_IDS_SCFIRST + 19, "Activate Task List"},
        {AFX_IDS_MDICHILD, "Activate this window"},
        {AFX_IDS_SPLITTER_DIVIDER, "Divider between the panes"},
        {AFX_IDS_SIZE_GRIP, "Size grip"},
        {AFX_IDS_HSCROLL, "Horizontal scroll bar"},
        {AFX_IDS_VSCROLL, "Vertical scroll bar"},
        {AFX_IDS_ALLFILTER, "All Files (*.*)"},
        {AFX_IDS_OPENFILE, "Open"},
        {AFX_IDS_SAVEFILE, "Save As"},
        {AFX_IDP_NOT_SUPPORTED, "An unsupported operation was attempted."},
        {AFX_IDP_PRINT_FAILED, "Nothing could be printed on %1: %2."},
        {AFX_IDP_NO_PRINTER, "No printer is installed."},
        {AFX_IDS_DEFAULT_PRINTER, "the default printer"},
        {AFX_IDP_FILE_NONE + 0, "No error occurred."},
        {AFX_IDP_FILE_NONE + 1, "An unknown error occurred while accessing %1."},
        {AFX_IDP_FILE_NONE + 2, "%1 was not found."},
        {AFX_IDP_FILE_NONE + 3, "%1 contains an invalid path."},
        {AFX_IDP_FILE_NONE + 4, "%1 could not be opened because there are too many open files."},
        {AFX_IDP_FILE_NONE + 5, "Access to %1 was denied."},
        {AFX_IDP_FILE_NONE + 6, "An invalid file handle was associated with %1."},
        {AFX_IDP_FILE_NONE + 7, "%1 could not be removed because it is the current directory."},
        {AFX_IDP_FILE_NONE + 8, "%1 could not be created because the directory is full."},
        {AFX_IDP_FILE_NONE + 9, "Seek failed on %1"},
        {AFX_IDP_FILE_NONE + 10, "A hardware I/O error was reported while accessing %1."},
        {AFX_IDP_FILE_NONE + 11, "A sharing violation occurred while accessing %1."},
        {AFX_IDP_FILE_NONE + 12, "A locking violation occurred while accessing %1."},
        {AFX_IDP_FILE_NONE + 13, "Disk full while accessing %1."},
        {AFX_IDP_FILE_NONE + 14, "An attempt was made to access %1 past its end."},
        {AFX_IDS_PRINTER_NOT_OPENED, "the printer could not be opened"},
        {AFX_IDS_SPOOLER_NOT_LOADED, "the print spooler's library cannot be loaded"},
        {AFX_IDS_NO_DEFAULT_QUEUE, "there is no default printer"},
        {AFX_IDS_NO_SUCH_QUEUE, "there is no such printer"},
        {AFX_IDS_QUEUE_STOPPED, "the printer is stopped"},
        {AFX_IDS_QUEUE_NOT_ACCEPTING, "the printer does not accept jobs"},
        {AFX_IDS_JOB_REFUSED, "the job was refused (%1)"},
        {AFX_IDS_OUTPUT_NOT_REGULAR, "it is not a regular file"},
        {AFX_IDS_OUTPUT_NOT_WRITABLE, "it cannot be written (%1)"},
        {AFX_IDS_OUTPUT_INCOMPLETE, "it could not be written completely"},
        {AFX_IDS_MORE_WINDOWS, "&More Windows..."},
        {AFX_IDS_MORE_WINDOWS_PROMPT, "Choose a window from the list of all document windows"},
        {AFX_IDS_SELECT_WINDOW, "Select Window"},
        {AFX_IDS_WINDOW_LIST, "&Select window:"},
    };
    // find is used because operator[] would insert missing keys and does not compile on a const
    // map.
    const auto it = strings.find(nID);
    return it == strings.end() ? nullptr : it->second;
}
