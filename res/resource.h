#pragma once

#include "platform/core/AfxTypes.h"

// Resources of the main window (menu, accelerators, icon, toolbar, title) and of the document type
// (document strings, document window menu, document icon).
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_MODELTYPE = 129;
constexpr UINT IDD_ABOUTBOX = 100;

// What assistive technology reads for the 3D view (with its document's title) and for a colour
// swatch (with the colour's red, green and blue).
constexpr UINT IDS_RENDER_VIEW_NAME = 300;
constexpr UINT IDS_SWATCH_COLOR = 301;

// The control panel's form and its controls.
constexpr UINT IDD_FORM_COMMAND = 150;
constexpr int IDC_FRAME_COLOR_BACK = 1000;
constexpr int IDC_CHECK_ANTIALIAS = 1001;
constexpr int IDC_CHECK_GOURAUD = 1002;
constexpr int IDC_RADIO_WIREFRAME = 1003;
constexpr int IDC_CHECK_LIGHTING = 1004;
constexpr int IDC_RADIO_FACE = 1005;
constexpr int IDC_RADIO_VERTEX = 1006;
constexpr int IDC_CHECK_ROTATION = 1007;
constexpr int IDC_SLIDER_SCALE_X = 1008;
constexpr int IDC_CHECK_LINK_SCALE = 1009;
constexpr int IDC_FRAME_COLOR_LIGHT = 1010;
constexpr int IDC_SLIDER_SCALE_Y = 1011;
constexpr int IDC_SLIDER_SCALE_Z = 1012;
constexpr int IDC_FRAME_EMPTY_1 = 1013;
constexpr int IDC_FRAME_EMPTY_2 = 1014;
