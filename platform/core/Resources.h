#pragma once

#include "AfxTypes.h"

#include <QKeyCombination>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QIcon;
class QPixmap;

// The program's resources, as tables that the program links in (res/) and the framework reads
// by number: strings, menus, accelerators, dialog templates, toolbars and pictures.

struct MenuItemResource {
    const char* text; // null for a separator
    UINT id;
    bool grayed = false;
};

struct PopupMenuResource {
    const char* text;
    std::vector<MenuItemResource> items;
};

struct MenuResource {
    std::vector<PopupMenuResource> popups;
};

struct AcceleratorResource {
    QKeyCombination key;
    UINT id;
};

// Positions and sizes in dialog units. The class names are the window system's: "BUTTON",
// "STATIC", "msctls_trackbar32".
struct DialogItemResource {
    int id; // -1 for items without an identifier
    const char* className;
    const char* text;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    // What assistive technology calls a control whose text does not say what it is.
    const char* accessibleName = nullptr;
};

struct DialogResource {
    DWORD style;
    const char* caption;
    int x;
    int y;
    int cx;
    int cy;
    const char* fontName;
    int pointSize;
    std::vector<DialogItemResource> items;
};

// Pictures in XPM text.
struct IconResource {
    const char* const* large;
    const char* const* small;
};

struct ToolBarResource {
    int imageWidth;
    int imageHeight;
    std::vector<UINT> buttons; // 0 for a separator
    const char* const* bitmap;
};

// The files that make a document type known to a freedesktop desktop, as Qt resource paths: its
// desktop entry, also the template of the entry registered per user; the MIME package that
// defines its type where no other type claims its extension; the file managers' service menu
// with the commands on a document of the type, a template like the entry; and a folder of the
// icons that the entry names, laid out as a data folder's icons/ (hicolor/48x48/apps/...).
struct DesktopFilesResource {
    const char* entry;
    const char* mimePackage;
    const char* serviceMenu;
    const char* icons;
};

struct ResourceSet {
    std::map<UINT, const char*> strings;
    std::map<UINT, MenuResource> menus;
    std::map<UINT, std::vector<AcceleratorResource>> accelerators;
    std::map<UINT, DialogResource> dialogs;
    std::map<UINT, IconResource> icons;
    std::map<UINT, ToolBarResource> toolBars;
    std::map<std::string, DesktopFilesResource> desktopFiles; // by file type id ("Model.Document")
};

// Defined by the program.
const ResourceSet& AfxGetResources();

// A string of the program or, failing that, of the framework; empty when neither has it.
QString AfxLoadString(UINT nID);
// Field nField of a string whose fields are separated by line feeds (a command's prompt and its
// tooltip, a frame's title, the document strings); empty when it has no such field.
QString AfxLoadSubString(UINT nID, int nField);
// A command's prompt, which the status bar shows for its menu item or button: the first field.
QString AfxLoadPrompt(UINT nID);
// "%1" replaced by the argument.
QString AfxFormatString1(UINT nID, const QString& argument);
const MenuResource* AfxFindMenu(UINT nID);
const DialogResource* AfxFindDialog(UINT nID);
const std::vector<AcceleratorResource>* AfxFindAccelerators(UINT nID);
const ToolBarResource* AfxFindToolBar(UINT nID);
const DesktopFilesResource* AfxFindDesktopFiles(const QString& fileTypeId);
QIcon AfxLoadIcon(UINT nID);
