/*
 * Starts and ends the application and carries two colours from one run to the next through the
 * profile. InitInstance sets where the profile lives, reads the colours, adds the document
 * template and builds the main frame before it acts on the command line. ExitInstance writes the
 * colours back, so the load and save methods must agree on section and entry names.
 */
#include "app/DravikApp.h"

#include "app/AboutDlg.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "platform/core/AfxRes.h"
#include "platform/desktop/CommandLineInfo.h"
#include "platform/docview/documents/MultiDocTemplate.h"
#include "res/resource.h"
#include "view/DravikDoc.h"
#include "view/RenderView.h"

namespace {

constexpr const char* kBackColorSection = "OpenGL back color";
constexpr const char* kLightAmbientColorSection = "OpenGL light ambient color";

} // namespace

CDravikApp::CDravikApp() : m_crBackColor(RGB(0, 0, 0)), m_crLightAmbientColor(RGB(200, 200, 200)) {}

// New, Open and Print Setup go to handlers inherited from CWinApp; only About has its handler
// here.
std::vector<MessageMapEntry> CDravikApp::MessageEntries()
{
    return {
        msg::command(ID_APP_ABOUT, &CDravikApp::OnAppAbout),
        msg::command(ID_FILE_NEW, &CDravikApp::OnFileNew),
        msg::command(ID_FILE_OPEN, &CDravikApp::OnFileOpen),
        msg::command(ID_FILE_PRINT_SETUP, &CDravikApp::OnFilePrintSetup),
    };
}

BOOL CDravikApp::InitInstance()
{
    // Must precede the profile calls below, which read from under this key.
    SetRegistryKey("Morvane");
    LoadStdProfileSettings(10);
    // Before anything can fail and before any view exists: every view takes the stored colour,
    // and a run that ends early writes the stored values back unchanged.
    LoadColorSettings();

    AddDocTemplate(new CMultiDocTemplate(IDR_MODELTYPE, CDravikDoc::GetThisClass(), CChildFrame::GetThisClass(),
                                         CRenderView::GetThisClass()));

    auto* mainFrame = new CMainFrame;
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr))
        return FALSE;
    m_pMainWnd = mainFrame;
    mainFrame->DragAcceptFiles();
    EnableShellOpen();

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A run that unregisters removes what registration wrote, and writes nothing itself.
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::AppUnregister)
        RegisterShellFileTypes(TRUE);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    // Comes after the command line, so a run that ProcessShellCommand ends returns before this
    // call.
    mainFrame->ShowWindow(m_nCmdShow);
    mainFrame->UpdateWindow();
    return TRUE;
}

int CDravikApp::ExitInstance()
{
    // Once the profile has been removed, a save would create its entries anew.
    if (!ProfileRemoved())
        SaveColorSettings();
    return CWinApp::ExitInstance();
}

BOOL CDravikApp::LoadColorSettings()
{
    // Only the lowest 8 bits of each stored number count.
    const auto load = [this](const char* section, int defaultValue) {
        const UINT red = GetProfileInt(section, "Red", defaultValue);
        const UINT green = GetProfileInt(section, "Green", defaultValue);
        const UINT blue = GetProfileInt(section, "Blue", defaultValue);
        // COLORREF keeps red in the lowest byte, then green, then blue: 255, 128, 0 gives
        // 0x0080FF. The mask keeps a stored 300 out of the next channel by cutting it to 44.
        return COLORREF((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
    };
    m_crBackColor = load(kBackColorSection, 0);
    // The default serves all three channels, giving RGB(200, 200, 200) as in the constructor.
    m_crLightAmbientColor = load(kLightAmbientColorSection, 200);
    return TRUE;
}

BOOL CDravikApp::SaveColorSettings()
{
    const auto save = [this](const char* section, COLORREF color) {
        WriteProfileInt(section, "Red", GetRValue(color));
        WriteProfileInt(section, "Green", GetGValue(color));
        WriteProfileInt(section, "Blue", GetBValue(color));
    };
    save(kBackColorSection, m_crBackColor);
    save(kLightAmbientColorSection, m_crLightAmbientColor);
    return TRUE;
}

void CDravikApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
