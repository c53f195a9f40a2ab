/*
 * Makes a QToolBar inside a main window and fills it with buttons from a toolbar resource.
 * CreateWidget places the bar by its alignment, and LoadToolBar, which needs that widget, adds the
 * buttons. A click or a status tip looks up the parent frame at that moment and is passed to it.
 * m_buttons keeps what later tooltip and state updates need, without going back to the resource.
 * m_dwStyle decides the side, tooltips and fly-by prompts, m_dwDockStyle the sides where the bar
 * may dock.
 */
#include "ToolBar.h"

#include "ActionCmdUI.h"
#include "FrameWnd.h"
#include "Resources.h"
#include "StatusTipRelay.h"

#include <QAction>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>

namespace {

// A button is its image with a border of 3 pixels above and left and 4 below and right.
constexpr QSize kButtonBorder{7, 7};
// Longest tooltip a button shows.
constexpr int kMaxToolTipLength = 79;

Qt::ToolBarAreas AreasOf(DWORD dwStyle)
{
    Qt::ToolBarAreas areas;
    if (dwStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (dwStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (dwStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (dwStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    return areas;
}

// A bar starts on one side, so the first match wins: with both left and top set it goes left. No
// side at all means top.
Qt::ToolBarArea AreaOf(DWORD dwStyle)
{
    if (dwStyle & CBRS_ALIGN_BOTTOM)
        return Qt::BottomToolBarArea;
    if (dwStyle & CBRS_ALIGN_LEFT)
        return Qt::LeftToolBarArea;
    if (dwStyle & CBRS_ALIGN_RIGHT)
        return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

} // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The control bar styles are in the low 16 bits; the window styles above them go only to
    // CWnd::Create.
    m_dwStyle = dwStyle & 0xFFFF;
    return CWnd::Create(nullptr, dwStyle, CRect{}, pParentWnd, nID);
}

QWidget* CToolBar::CreateWidget(const CREATESTRUCT& cs)
{
    // Only a QMainWindow has toolbar areas, so any other parent, or none, gives no widget.
    auto* window = cs.pParent ? qobject_cast<QMainWindow*>(cs.pParent->m_hWnd) : nullptr;
    if (!window)
        return nullptr;
    auto* bar = new QToolBar(window);
    // Until docking is enabled the bar stays where its alignment puts it.
    bar->setMovable(false);
    bar->setFloatable(false);
    window->addToolBar(AreaOf(cs.style), bar);
    // The relay belongs to the bar and goes with it. The CToolBar is looked up at each tip, and
    // without one the tip is dropped.
    new StatusTipRelay(bar, [bar](const QString& tip) {
        if (auto* self = FromHandle<CToolBar>(bar))
            self->OnStatusTip(tip);
    });
    return bar;
}

QToolBar* CToolBar::ToolBar() const
{
    return static_cast<QToolBar*>(m_hWnd);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarResource* resource = AfxFindToolBar(nIDResource);
    if (!resource || !m_hWnd)
        return FALSE;
    const QPixmap strip(resource->bitmap);
    const QSize imageSize(resource->imageWidth, resource->imageHeight);
    // Separators (number 0) take no image. Buttons {10, 0, 11} with images 16 wide need a strip of
    // at least 32 pixels, and button 11 is cut from x = 16. The strip is checked before the first
    // change, so a refused bitmap leaves the bar as it was.
    const auto images = std::count_if(resource->buttons.begin(), resource->buttons.end(), [](UINT id) { return id; });
    if (strip.isNull() || strip.height() != imageSize.height() || strip.width() < images * imageSize.width())
        return FALSE;

    QToolBar* bar = ToolBar();
    bar->setIconSize(imageSize);
    int image = 0;
    for (UINT id : resource->buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        auto* action = new QAction(bar);
        action->setIcon(QIcon(strip.copy(image++ * imageSize.width(), 0, imageSize.width(), imageSize.height())));
        action->setStatusTip(AfxLoadPrompt(id));
        QObject::connect(action, &QAction::triggered, bar, [bar, id] {
            CWnd* self = FromHandle(bar);
            if (CFrameWnd* frame = self ? self->GetParentFrame() : nullptr)
                frame->ExecuteCommand(id);
        });
        bar->addAction(action);
        QWidget* buttonWidget = bar->widgetForAction(action);
        buttonWidget->setFixedSize(imageSize + kButtonBorder);
        // A button shows only its image: assistive technology reads its tooltip's words.
        const QString tip = AfxLoadSubString(id, 1);
        buttonWidget->setAccessibleName(tip);
        // Only the tooltip is cut to the limit; the accessible name above keeps the full text.
        m_buttons.push_back({id, action, tip.left(kMaxToolTipLength)});
    }
    ApplyToolTips();
    return TRUE;
}

void CToolBar::SetBarStyle(DWORD dwStyle)
{
    CControlBar::SetBarStyle(dwStyle);
    ApplyToolTips();
}

void CToolBar::ApplyToolTips()
{
    // An action without text has no tooltip of its own when none is set.
    const bool shown = m_dwStyle & CBRS_TOOLTIPS;
    for (const Button& button : m_buttons)
        button.action->setToolTip(shown ? button.toolTip : QString());
}

void CToolBar::EnableDocking(DWORD dwDockStyle)
{
    CControlBar::EnableDocking(dwDockStyle);
    if (!m_hWnd)
        return;
    QToolBar* bar = ToolBar();
    bar->setAllowedAreas(AreasOf(m_dwDockStyle));
    // With no side to dock on, the bar is fixed in place again.
    bar->setMovable(m_dwDockStyle != 0);
    bar->setFloatable(m_dwDockStyle != 0);
}

void CToolBar::DockInFrame(DWORD dwFrameDockStyle)
{
    const DWORD allowed = m_dwDockStyle & dwFrameDockStyle;
    auto* window = m_hWnd ? qobject_cast<QMainWindow*>(m_hWnd->parentWidget()) : nullptr;
    // The side the bar is on must be allowed by both the bar and the frame. If the bar allows top
    // and left and the frame top and bottom, a bar aligned top is docked, while one aligned left
    // stays as it is.
    if (!window || !(allowed & m_dwStyle & CBRS_ALIGN_ANY))
        return;
    ToolBar()->setAllowedAreas(AreasOf(allowed));
    window->addToolBar(AreaOf(m_dwStyle), ToolBar());
}

QAction* CToolBar::ButtonAction(UINT nID) const
{
    for (const Button& button : m_buttons)
        if (button.id == nID)
            return button.action;
    return nullptr;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Separators never enter m_buttons, so each entry here has a command to update.
    for (const Button& button : m_buttons) {
        ActionCmdUI state(button.id, button.action);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::OnStatusTip(const QString& tip)
{
    if (!(m_dwStyle & CBRS_FLYBY))
        return;
    if (CFrameWnd* frame = GetParentFrame())
        frame->ShowStatusTip(tip);
}
