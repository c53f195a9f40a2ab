#pragma once

#include "platform/docview/application/WinApp.h"

// The application: start-up and exit, and the two colour settings that every view and panel
// of the run shares.
class CDravikApp : public FrameworkClass<CDravikApp, CWinApp, "CDravikApp"> {
public:
    CDravikApp();

    static std::vector<MessageMapEntry> MessageEntries();

    BOOL InitInstance() override;
    int ExitInstance() override;

    BOOL LoadColorSettings();
    BOOL SaveColorSettings();

    // Background colour of the 3D views and ambient colour of their light.
    COLORREF m_crBackColor;
    COLORREF m_crLightAmbientColor;

protected:
    void OnAppAbout();
};
