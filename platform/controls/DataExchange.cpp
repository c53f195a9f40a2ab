/*
 * Copies values between a window's members and its controls, in the direction that the exchange
 * object's save flag gives. Each exchange function finds its control through PrepareCtrl, which
 * searches the client widget's direct children for the identifier that DialogBuilder stored on
 * them. Radio groups come from the same child list together with the stored template styles, so
 * controls without these properties are not seen here.
 */
#include "DataExchange.h"

#include "DialogBuilder.h"
#include "NotSupportedException.h"
#include "Wnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>
#include <vector>

namespace {

// Has to match the property name that DialogBuilder::CreateControls writes as a literal; otherwise
// no control is found.
constexpr const char* kIdProperty = "afxId";

// The controls of a window in template order, which is also the tab order.
std::vector<QWidget*> Controls(const CWnd& wnd)
{
    // Qt lists children in creation order, but raising or lowering a widget moves it in that list
    // and would renumber a radio group.
    std::vector<QWidget*> controls;
    for (QObject* child : wnd.ClientWidget()->children())
        if (child->isWidgetType() && child->property(kIdProperty).isValid())
            controls.push_back(static_cast<QWidget*>(child));
    return controls;
}

std::vector<QRadioButton*> RadioGroup(const CWnd& wnd, HWND first)
{
    std::vector<QRadioButton*> buttons;
    const std::vector<QWidget*> controls = Controls(wnd);
    auto it = std::find(controls.begin(), controls.end(), first);
    // The first control usually carries WS_GROUP itself, so only a later one ends the run.
    // Controls of other kinds in between are skipped and take no number.
    for (; it != controls.end(); ++it) {
        const DWORD style = (*it)->property(kStyleProperty).toUInt();
        if (*it != first && (style & WS_GROUP))
            break;
        if (auto* radio = qobject_cast<QRadioButton*>(*it))
            buttons.push_back(radio);
    }
    return buttons;
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC) const
{
    for (QWidget* control : Controls(*m_pDlgWnd))
        if (control->property(kIdProperty).toInt() == nIDC)
            return control;
    throw CNotSupportedException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    rControl.Attach(control);
    rControl.SetDlgCtrlID(UINT(nIDC));
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(nIDC));
    // A control of another kind leaves the value untouched in both directions.
    if (!box)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    if (value < 0 || value > 2)
        value = 0;
    if (value == 2)
        box->setTristate(true);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    const std::vector<QRadioButton*> buttons = RadioGroup(*pDX->m_pDlgWnd, pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = int(i);
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        QButtonGroup* group = buttons[i]->group();
        // An exclusive group would keep its checked button; clearing it must be allowed here.
        const bool exclusive = group && group->exclusive();
        if (exclusive)
            group->setExclusive(false);
        // With exclusivity off, each button is set on its own: value 1 of three buttons clears 0,
        // checks 1 and clears 2, while -1 clears them all.
        buttons[i]->setChecked(int(i) == value);
        if (exclusive)
            group->setExclusive(true);
    }
}
