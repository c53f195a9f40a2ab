/*
 * Builds a frame's status bar as a row of labels and keeps them current. Create must come first,
 * then SetIndicators fills m_panes, whose order gives the pane indexes used elsewhere. A pane
 * stores its text and enabled state apart from its label, and ShowPane turns the two into what is
 * displayed. OnUpdateCmdUI brings the indicator panes up to date through a StatusCmdUI for each.
 */
#include "StatusBar.h"

#include "FrameWnd.h"
#include "Resources.h"
#include "StatusCmdUI.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

namespace {

// Room beside an indicator's text inside its pane.
constexpr int kIndicatorPadding = 8;

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The bar keeps the low 16 bits alone: 0x50008200 is stored as 0x8200, while the window gets
    // the whole style.
    m_dwStyle = dwStyle & 0xFFFF;
    return CWnd::Create(nullptr, dwStyle, CRect{}, pParentWnd, nID);
}

QWidget* CStatusBar::CreateWidget(const CREATESTRUCT& cs)
{
    auto* window = cs.pParent ? qobject_cast<QMainWindow*>(cs.pParent->m_hWnd) : nullptr;
    if (!window)
        return nullptr;
    auto* bar = new QStatusBar(window);
    // The frame can be resized: the grip sits at the bar's right end.
    bar->setSizeGripEnabled(true);
    window->setStatusBar(bar);
    return bar;
}

QStatusBar* CStatusBar::StatusBar() const
{
    return static_cast<QStatusBar*>(m_hWnd);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // The panes are set once: a call before Create, or after panes exist, is refused.
    if (!m_hWnd || !m_panes.empty())
        return FALSE;
    QStatusBar* bar = StatusBar();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        auto* label = new QLabel(bar);
        Pane pane{id, label, QString(), true};
        if (id == 0) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            // On a screen 1920 pixels wide this pane is at least 480 wide, and its stretch of 1
            // lets it take the spare room.
            label->setMinimumWidth(screen ? screen->geometry().width() / 4 : 0);
            bar->addWidget(label, 1);
        } else {
            pane.text = AfxLoadString(id);
            if (pane.text.isEmpty())
                return FALSE;
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            // Its width stays that of its text also while it shows none; assistive technology
            // reads what it shows.
            label->setFixedWidth(label->fontMetrics().horizontalAdvance(pane.text) + kIndicatorPadding);
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(pane);
        ShowPane(pane);
    }
    return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // An index out of range gives 0, which is also the ID of a text pane.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].id : 0;
}

BOOL CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[nIndex];
    // Kept for a disabled pane too, whose label stays empty until EnablePane turns it on.
    pane.text = text;
    ShowPane(pane);
    return TRUE;
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    // This is what the label shows, so a disabled pane gives an empty string.
    return m_panes[nIndex].label->text();
}

void CStatusBar::EnablePane(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[nIndex].enabled == bEnable)
        return;
    Pane& pane = m_panes[nIndex];
    pane.enabled = bEnable;
    ShowPane(pane);
}

void CStatusBar::ShowPane(const Pane& pane)
{
    const QString shown = pane.enabled ? pane.text : QString();
    if (pane.label->text() != shown)
        pane.label->setText(shown);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // A pane without an update rule keeps its state.
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].id == 0)
            continue;
        StatusCmdUI state(m_panes[i].id, *this, i);
        state.DoUpdate(pTarget, FALSE);
    }
}
