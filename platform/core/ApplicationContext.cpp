#include "ApplicationContext.h"

#include "AfxRes.h"
#include "Resources.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace {

const ApplicationContext* s_pContext = nullptr;

} // namespace

ApplicationContext::ApplicationContext()
{
    s_pContext = this;
}

ApplicationContext::~ApplicationContext()
{
    if (s_pContext == this)
        s_pContext = nullptr;
}

const ApplicationContext* ApplicationContext::Current()
{
    return s_pContext;
}

QWidget* AfxGetDialogParent()
{
    return s_pContext ? s_pContext->MainWindowWidget() : nullptr;
}

int AfxMessageBox(const QString& text, UINT nType)
{
    const QString caption = s_pContext ? s_pContext->Title() : AfxLoadString(AFX_IDS_APP_TITLE);
    // Started from a terminal, the message is found there too.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    // A box that nobody sees would hold the run until someone clicks it; the box's only answer
    // is given at once.
    if (s_pContext && s_pContext->ShowsNoWindow())
        return IDOK;
    const QMessageBox::Icon icon = (nType & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information
                                   : (nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning
                                                                          : QMessageBox::NoIcon;
    QWidget* parent = AfxGetDialogParent();
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent && parent->isVisible() ? parent : nullptr);
    box.exec();
    return IDOK;
}
