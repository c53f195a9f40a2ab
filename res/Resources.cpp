/*
 * Holds the program's user interface resources as C++ data: strings, menus, shortcuts, dialog
 * templates, icons, a toolbar and desktop files. Each builder function returns one table, and
 * AfxGetResources joins them into one constant set. Command identifiers tie the tables together: a
 * command such as ID_FILE_NEW has a prompt, a menu item, a shortcut and a toolbar entry, so
 * changing it means visiting several builders. The XPM images are included inside the unnamed
 * namespace, which keeps their array names private here.
 */
#include "platform/core/Resources.h"

#include "platform/core/AfxRes.h"
#include "res/resource.h"

namespace {

#include "res/icons/app16.xpm"
#include "res/icons/app32.xpm"
#include "res/icons/doc16.xpm"
#include "res/icons/doc32.xpm"
#include "res/toolbar.xpm"

// The values point at string literals, which last for the whole run, so the map can be copied
// freely without owning any text.
std::map<UINT, const char*> Strings()
{
    // In a command's string a newline parts the full sentence from a short label, as in "Open an
    // existing document" and "Open". In the IDR_MODELTYPE string the position of each part counts:
    // the leading newline makes the first of its seven parts empty, and dropping it would shift
    // all the others. The sixth, Model.Document, is also the key of the desktop files in
    // AfxGetResources, so the two must stay equal. The markers %1 to %3 are places for values and
    // must survive rewording.
    std::map<UINT, const char*> strings{
        {AFX_IDS_APP_TITLE, "Dravik"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {IDR_MAINFRAME, "Morvane"},
        {IDR_MODELTYPE, "\nModel\nModem\nVRML Files (*.wrl)\n.wrl\nModel.Document\nVRML Document"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {IDS_RENDER_VIEW_NAME, "3D view of %1"},
        {IDS_SWATCH_COLOR, "red %1, green %2, blue %3"},
    };
    // The ten entries of the recent-file list.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 10; ++id)
        strings.emplace(id, "Open this document");
    // The loop above has added ten consecutive identifiers, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1
    // + 9. As emplace leaves an existing key alone, a command listed in the table with a number in
    // that range would keep its own text.
    return strings;
}

// Both menu bars call this, so a change to the View menu reaches them together.
PopupMenuResource ViewMenu()
{
    return {"&View", {{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}}};
}

PopupMenuResource HelpMenu()
{
    return {"&Help", {{"&About Dravik...", ID_APP_ABOUT}}};
}

// The shortcut shown after the tab in a label is plain text, with no link here to Accelerators().
// To move a command to another key, change both places, and both menu bars if the item is in each.
std::map<UINT, MenuResource> Menus()
{
    // A null text with identifier 0 stands for a dividing line; the one constant is copied
    // wherever a menu needs it.
    const MenuItemResource separator{nullptr, 0};
    // The recent-file item carries the first identifier of the range that Strings() fills, and its
    // third value, true, sets it apart from ordinary commands.
    MenuResource mainMenu{{
        {"&File",
         {
             {"&New\tCtrl+N", ID_FILE_NEW},
             {"&Open...\tCtrl+O", ID_FILE_OPEN},
             separator,
             {"P&rint Setup...", ID_FILE_PRINT_SETUP},
             separator,
             {"Recent File", ID_FILE_MRU_FILE1, true},
             separator,
             {"E&xit", ID_APP_EXIT},
         }},
        ViewMenu(),
        HelpMenu(),
    }};
    // The File menu here is written out separately from the one above. New, Open, Print Setup,
    // Recent File and Exit appear in both, so edits to those must be made twice.
    MenuResource documentMenu{{
        {"&File",
         {
             {"&New\tCtrl+N", ID_FILE_NEW},
             {"&Open...\tCtrl+O", ID_FILE_OPEN},
             {"&Close", ID_FILE_CLOSE},
             {"&Save\tCtrl+S", ID_FILE_SAVE},
             {"Save &As...", ID_FILE_SAVE_AS},
             separator,
             {"&Print...\tCtrl+P", ID_FILE_PRINT},
             {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
             {"P&rint Setup...", ID_FILE_PRINT_SETUP},
             separator,
             {"Recent File", ID_FILE_MRU_FILE1, true},
             separator,
             {"E&xit", ID_APP_EXIT},
         }},
        {"&Edit",
         {
             {"&Undo\tCtrl+Z", ID_EDIT_UNDO},
             separator,
             {"Cu&t\tCtrl+X", ID_EDIT_CUT},
             {"&Copy\tCtrl+C", ID_EDIT_COPY},
             {"&Paste\tCtrl+V", ID_EDIT_PASTE},
         }},
        ViewMenu(),
        {"&Window",
         {
             {"&New Window", ID_WINDOW_NEW},
             {"&Cascade", ID_WINDOW_CASCADE},
             {"&Tile", ID_WINDOW_TILE_HORZ},
             {"&Arrange Icons", ID_WINDOW_ARRANGE},
             {"S&plit", ID_WINDOW_SPLIT},
         }},
        HelpMenu(),
    }};
    return {{IDR_MAINFRAME, mainMenu}, {IDR_MODELTYPE, documentMenu}};
}

// A command may have more than one key: Undo answers to Ctrl+Z and Alt+Backspace, and Cut, Copy
// and Paste have two each. The F6 pair, for the next and previous pane, has no menu item, so this
// table is the only one here that offers it.
std::vector<AcceleratorResource> Accelerators()
{
    return {
        {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
        {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
        {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
        {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
        {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
        {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
        {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
        {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
    };
}

// The four numbers after a control's text are its left, top, width and height within the dialog.
// The OK button at 178 with width 32 ends at 210, inside the box's width of 217. Labels and group
// boxes use identifier -1, which they share, so it cannot single one out.
std::map<UINT, DialogResource> Dialogs()
{
    constexpr DWORD aboutStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Used by the form's controls; the about box spells out its flags itself.
    constexpr DWORD control = WS_CHILD | WS_VISIBLE;
    // The three small swatches in the light row start at 60, 75 and 90, each 10 wide, so they end
    // at 100, level with the background swatch (60 + 40).
    constexpr DWORD swatch = SS_BLACKFRAME | SS_SUNKEN | control;
    // WS_TABSTOP lets the Tab key reach the check boxes and sliders; the swatches go without it.
    constexpr DWORD checkBox = BS_AUTOCHECKBOX | control | WS_TABSTOP;
    constexpr DWORD trackbar = TBS_BOTH | TBS_NOTICKS | control | WS_TABSTOP;
    // Order matters among the radio buttons: WS_GROUP on Vertex opens a group that Wireframe and
    // Face continue, so a control with WS_GROUP placed between them would split the choice. The
    // last string of a swatch or slider names a control whose own text is empty or just "Slider1".
    return {
        {IDD_ABOUTBOX,
         {aboutStyle,
          "About Dravik",
          0,
          0,
          217,
          55,
          "MS Sans Serif",
          8,
          {
              {-1, "STATIC", "128", 11, 17, 20, 20, SS_ICON | WS_CHILD | WS_VISIBLE},
              {-1, "STATIC", "Dravik Version 1.0", 40, 10, 119, 8,
               SS_LEFT | SS_NOPREFIX | WS_CHILD | WS_VISIBLE | WS_GROUP},
              {IDOK, "BUTTON", "OK", 178, 7, 32, 14,
               BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
          }}},
        {IDD_FORM_COMMAND,
         {WS_CHILD | DS_SETFONT,
          "",
          0,
          0,
          114,
          366,
          "MS Sans Serif",
          8,
          {
              {-1, "BUTTON", "Colors", 5, 5, 102, 70, BS_GROUPBOX | control},
              {-1, "BUTTON", "OpenGL", 5, 80, 102, 119, BS_GROUPBOX | control},
              {-1, "STATIC", "Background", 15, 20, 40, 10, SS_LEFT | control | WS_GROUP},
              {IDC_FRAME_COLOR_BACK, "STATIC", "", 60, 20, 40, 10, swatch, "Background colour"},
              {IDC_CHECK_ANTIALIAS, "BUTTON", "Antialiasing", 15, 95, 65, 10, checkBox},
              {IDC_CHECK_GOURAUD, "BUTTON", "Gouraud", 15, 110, 65, 10, checkBox},
              {IDC_RADIO_VERTEX, "BUTTON", "Vertex", 15, 145, 70, 10, BS_AUTORADIOBUTTON | control | WS_GROUP},
              {IDC_RADIO_WIREFRAME, "BUTTON", "Wireframe", 15, 161, 70, 10, BS_AUTORADIOBUTTON | control},
              {IDC_RADIO_FACE, "BUTTON", "Face", 15, 175, 70, 10, BS_AUTORADIOBUTTON | control},
              {IDC_CHECK_LIGHTING, "BUTTON", "Lighting", 15, 125, 65, 10, checkBox},
              {-1, "BUTTON", "Animation", 5, 205, 100, 35, BS_GROUPBOX | control},
              {IDC_CHECK_ROTATION, "BUTTON", "Rotation", 15, 220, 85, 10, checkBox},
              {IDC_SLIDER_SCALE_X, "msctls_trackbar32", "Slider1", 22, 276, 80, 15, trackbar, "X scale"},
              {-1, "BUTTON", "Scaling", 5, 245, 100, 95, BS_GROUPBOX | control},
              {-1, "STATIC", "X", 15, 281, 10, 10, SS_LEFT | control | WS_GROUP},
              {IDC_SLIDER_SCALE_Y, "msctls_trackbar32", "Slider1", 22, 295, 80, 15, trackbar, "Y scale"},
              {-1, "STATIC", "Y", 15, 300, 10, 10, SS_LEFT | control | WS_GROUP},
              {IDC_SLIDER_SCALE_Z, "msctls_trackbar32", "Slider1", 22, 316, 80, 15, trackbar, "Z scale"},
              {-1, "STATIC", "Z", 15, 321, 10, 10, SS_LEFT | control | WS_GROUP},
              {IDC_CHECK_LINK_SCALE, "BUTTON", "Link", 15, 260, 80, 10, checkBox},
              {-1, "STATIC", "Light", 15, 35, 20, 10, SS_LEFT | control | WS_GROUP},
              {IDC_FRAME_COLOR_LIGHT, "STATIC", "", 60, 35, 10, 10, swatch, "Light colour"},
              {IDC_FRAME_EMPTY_1, "STATIC", "", 75, 35, 10, 10, swatch, "Empty frame"},
              {IDC_FRAME_EMPTY_2, "STATIC", "", 90, 35, 10, 10, swatch, "Empty frame"},
          }}},
    };
}

ToolBarResource ToolBar()
{
    // A zero in the list is no command but a gap between groups: ten entries give eight buttons
    // and two gaps.
    return {16,
            15,
            {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
             ID_APP_ABOUT},
            toolbar_xpm};
}

} // namespace

// The set is built on the first call and lives until the program ends, so callers may keep the
// reference. Later calls return the same object.
const ResourceSet& AfxGetResources()
{
    // The tables are matched to the members of ResourceSet by position, so their order here must
    // follow its declaration. IDR_MAINFRAME has an entry for menu, shortcuts, icons and toolbar,
    // while IDR_MODELTYPE has just a menu and icons. Icon pairs put the 32 image before the 16
    // one. Paths starting with ":/" are looked up in Qt's resource system, not on disk.
    static const ResourceSet resources{
        Strings(),
        Menus(),
        {{IDR_MAINFRAME, Accelerators()}},
        Dialogs(),
        {{IDR_MAINFRAME, {app32_xpm, app16_xpm}}, {IDR_MODELTYPE, {doc32_xpm, doc16_xpm}}},
        {{IDR_MAINFRAME, ToolBar()}},
        {{"Model.Document",
          {":/desktop/Model.Document.desktop", ":/desktop/Model.Document.xml", ":/desktop/Model.Document.servicemenu.desktop",
           ":/desktop/icons"}}},
    };
    return resources;
}
