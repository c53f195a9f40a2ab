/*
 * Points a CDC at the window's client widget for one paint.
 */
#include "PaintDC.h"

#include "Wnd.h"

#include <QWidget>

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(pWnd->ClientWidget()) {}

CPaintDC::~CPaintDC()
{
    Close();
}
