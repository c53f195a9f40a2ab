/*
 * Hosts document windows in a QMdiArea and keeps the main window's menus, title and bars in step
 * with the active one. Routing, menus, title and window list ask MDIGetActive each time instead of
 * storing the answer. OnCreateClient builds the area, the menus and the idle updates, LoadFrame
 * then fills the menus, and OnDestroy cuts the callbacks before the widgets go. Update rules run
 * when a menu opens and in idle time, and again before a menu command is carried out. The last
 * cascade position is kept between calls so that new windows continue the row.
 */
#include "MDIFrameWnd.h"

#include "ActionCmdUI.h"
#include "ApplicationContext.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameMenus.h"
#include "FrameworkStrings.h"
#include "IdleUpdater.h"
#include "KeyboardIndicators.h"
#include "MDIChildWnd.h"
#include "MdiLayout.h"
#include "Resources.h"
#include "StatusTipRelay.h"
#include "WinApp.h"
#include "WindowListDialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace {

// Marks the entries of the document-window list, which the window menu rebuilds as it opens.
constexpr const char* kWindowListProperty = "afxWindowList";
// The document windows that the list names; "More Windows..." reaches the others.
constexpr size_t kListedWindows = 9;

// The size of a new document window: three quarters of the client area.
QSize DocumentWindowSize(const QRect& clientArea)
{
    // Evaluated from the left: 1000 by 800 becomes 3000 by 2400, then 750 by 600. A factor written
    // as (3 / 4) would be the integer 0.
    return clientArea.size() * 3 / 4;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

std::vector<MessageMapEntry> CMDIFrameWnd::MessageEntries()
{
    return {
        msg::destroy(&CMDIFrameWnd::OnDestroy),
        // The bars are the main window's: the document windows, which
        // come first on the route, leave these commands to it.
        msg::commandRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnBarCheck),
        msg::updateCommandUIRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnUpdateControlBarMenu),
        msg::command(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew),
        msg::command(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade),
        msg::command(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTileHorz),
        msg::command(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange),
        msg::updateCommandUIRange(ID_WINDOW_NEW, ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd),
        msg::updateCommandUIRange(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &CMDIFrameWnd::OnUpdateKeyIndicator),
    };
}

QWidget* CMDIFrameWnd::CreateWidget(const CREATESTRUCT&)
{
    auto* window = new QMainWindow;
    // The bars carry no menu of their own.
    window->setContextMenuPolicy(Qt::PreventContextMenu);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->resize(screen->availableGeometry().size() * 3 / 4);
    return window;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // Has to come first: its Create reaches OnCreateClient, which makes the menus used below. With
    // no document window yet, the frame's own menu resource is shown.
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_pMenus->LoadAccelerators(nIDResource);
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    auto* window = static_cast<QMainWindow*>(m_hWnd);
    m_pMdiArea = new QMdiArea(window);
    // A click on a part of a document window that takes no focus (the panel between its
    // controls, say) activates the window, which hands the focus to one of its controls: the
    // client area, unnamed, takes none either.
    m_pMdiArea->setFocusPolicy(Qt::NoFocus);
    // Windows that reach past the client area, moved there or left there by a bar docked at a
    // side, stay within reach.
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    window->setCentralWidget(m_pMdiArea);
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea,
                     [this](QMdiSubWindow* subWindow) { OnSubWindowActivated(subWindow); });
    m_pMenus = new FrameMenus(
        window, [this](UINT nID) { ExecuteCommand(nID); }, [this](QMenu* menu) { UpdateMenu(menu); });
    new StatusTipRelay(window, [window](const QString& tip) {
        if (auto* frame = FromHandle<CFrameWnd>(window))
            frame->ShowStatusTip(tip);
    });
    m_pIdleUpdater = std::make_unique<IdleUpdater>([this] {
        OnIdleUpdateCmdUI();
        UpdateMenuBarItems();
    });
    // Made after the idle updater, which its callback uses: a lock key that changes asks for an
    // idle pass, and that pass brings the indicators up to date.
    m_pKeyboard = std::make_unique<KeyboardIndicators>([this] { m_pIdleUpdater->Request(); });
    return TRUE;
}

void CMDIFrameWnd::OnDestroy()
{
    // Document windows going away must not call back into a frame that is being destroyed.
    QObject::disconnect(m_pMdiArea, nullptr, nullptr, nullptr);
    // Goes before the idle updater, because its callback calls Request on it and would otherwise
    // meet a null pointer.
    m_pKeyboard.reset();
    m_pIdleUpdater.reset();
    Default();
}

QRect CMDIFrameWnd::ClientArea() const
{
    // Before the main window is first shown its layout has not given the client area its size.
    if (!m_pMdiArea->isVisible())
        if (QLayout* layout = m_hWnd->layout())
            layout->activate();
    return QRect(QPoint(), m_pMdiArea->contentsRect().size());
}

int CMDIFrameWnd::CascadeStep(const QMdiSubWindow* subWindow)
{
    QStyleOptionTitleBar option;
    option.initFrom(subWindow);
    option.titleBarFlags = subWindow->windowFlags();
    // One title bar height, so each cascaded window leaves the title of the one beneath it in
    // view.
    return subWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, subWindow);
}

void CMDIFrameWnd::PlaceDocumentWindow(QMdiSubWindow* subWindow)
{
    // The first of the document windows open starts the cascade again.
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    const auto isThis = [subWindow](const CMDIChildWnd* child) { return child->SubWindow() == subWindow; };
    // True of an empty list too, so the cascade starts again whether or not the new window already
    // counts among the document windows.
    if (std::ranges::all_of(windows, isThis))
        m_ptLastPlace.reset();
    const QRect area = ClientArea();
    const QSize size = DocumentWindowSize(area);
    m_ptLastPlace = NextCascadePosition(area, size, CascadeStep(subWindow), m_ptLastPlace);
    subWindow->setGeometry(QRect(*m_ptLastPlace, size));
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // The current sub-window stays current while another program has the focus.
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow* current = m_pMdiArea->currentSubWindow();
    auto* child = FromHandle<CMDIChildWnd>(current);
    if (child || !current)
        return child;
    // A current sub-window without a CMDIChildWnd is passed over for the newest document window,
    // which is last in creation order. With no current one at all the result is null.
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    return windows.empty() ? nullptr : windows.back();
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    if (!child)
        return;
    QMdiSubWindow* subWindow = child->SubWindow();
    // A minimised window shows no control to take the focus; it takes the focus itself.
    if (subWindow->isVisible() && !subWindow->isMinimized())
        child->FocusTarget()->setFocus(Qt::OtherFocusReason);
    // Comes after the focus change, so the sub-window becomes active with the focus already
    // inside. The area's signal then updates menu and title.
    m_pMdiArea->setActiveSubWindow(subWindow);
}

void CMDIFrameWnd::MDIActivateLastBefore(CMDIChildWnd* closing)
{
    const QList<QMdiSubWindow*> history = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history ends with the latest activation, so it is read backwards: with A, C, B activated
    // in that order and B closing, C is next.
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (auto* child = FromHandle<CMDIChildWnd>(*it); child && child != closing && !(*it)->isHidden()) {
            MDIActivate(child);
            return;
        }
}

void CMDIFrameWnd::MDIActivateNext(CMDIChildWnd* from, bool bNext)
{
    std::vector<CMDIChildWnd*> windows;
    for (CMDIChildWnd* child : DocumentWindows())
        if (child == from || !child->SubWindow()->isHidden())
            windows.push_back(child);
    const auto at = std::ranges::find(windows, from);
    if (windows.size() < 2 || at == windows.end())
        return;
    const size_t index = size_t(at - windows.begin());
    // Going back adds size - 1 rather than taking 1 away, which would wrap the unsigned index at
    // 0. Of three windows, 0 goes back to (0 + 2) % 3 = 2, and 2 goes on to 3 % 3 = 0.
    MDIActivate(windows[(index + (bNext ? 1 : windows.size() - 1)) % windows.size()]);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::DocumentWindows() const
{
    std::vector<CMDIChildWnd*> windows;
    if (m_pMdiArea)
        for (QMdiSubWindow* subWindow : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = FromHandle<CMDIChildWnd>(subWindow))
                windows.push_back(child);
    return windows;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow*)
{
    // The signal's argument is ignored: it is null when no window is active, while MDIGetActive
    // may still name a current one.
    OnUpdateFrameMenu();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnUpdateFrameMenu()
{
    // The area's signal is connected before the menus are made, so an activation could arrive
    // while there are none.
    if (!m_pMenus)
        return;
    CMDIChildWnd* child = MDIGetActive();
    m_pMenus->ShowMenu(child ? child->MenuResource() : m_nIDResource);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // Qt itself adds the title of a maximised sub-window to that of the main window, so just the
    // bare title is set then.
    if (bAddToTitle && doc && !child->SubWindow()->isMaximized())
        SetWindowText(m_strTitle + QStringLiteral(" - ") + doc->GetTitle());
    else
        SetWindowText(m_strTitle);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The document window's route already includes its view and the application, so the
    // application's handler comes before the main frame's; a command that none takes reaches the
    // application a second time below.
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::UpdateMenu(QMenu* menu)
{
    // Recent files are put in before the rules run, so that the rules find the menu's final items.
    // The window list comes last and needs no rules: its entries are not among the shared actions.
    if (CWinApp* app = AfxGetApp())
        m_pMenus->ShowRecentFiles(menu, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, app->RecentFileMenuLabels());
    if (RunUpdateRules(menu))
        UpdateWindowList(menu);
}

bool CMDIFrameWnd::RunUpdateRules(QMenu* menu)
{
    bool windowMenu = false;
    const QList<QAction*> items = menu->actions();
    for (const auto& [id, action] : m_pMenus->Actions()) {
        if (id >= ID_SYSTEM_COMMANDS_FIRST || !items.contains(action))
            continue;
        windowMenu = windowMenu || (id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT);
        ActionCmdUI state(id, action);
        state.DoUpdate(this, TRUE);
    }
    return windowMenu;
}

// A disabled action's shortcut does not fire in Qt, so items are kept current in idle time too and
// not just when their menu opens. The window list is left alone here, as the result of
// RunUpdateRules goes unused.
void CMDIFrameWnd::UpdateMenuBarItems()
{
    if (!m_pMenus)
        return;
    for (QAction* entry : static_cast<QMainWindow*>(m_hWnd)->menuBar()->actions())
        if (QMenu* menu = entry->menu())
            RunUpdateRules(menu);
}

void CMDIFrameWnd::UpdateWindowList(QMenu* menu)
{
    // The loop runs over a copy of the list, and deleting an action takes it out of the menu, so
    // the deletions do not disturb it.
    for (QAction* action : menu->actions())
        if (action->property(kWindowListProperty).toBool())
            delete action;
    const std::vector<CMDIChildWnd*> windows = DocumentWindows();
    if (windows.empty())
        return;
    const auto mark = [](QAction* action) { action->setProperty(kWindowListProperty, true); };
    // The separator is marked as well, or each opening would leave another one behind.
    mark(menu->addSeparator());
    CMDIChildWnd* active = MDIGetActive();
    // Nine entries, numbered by their access keys, the active window among them; the rest are
    // reached through the list of all of them.
    std::vector<CMDIChildWnd*> listed = windows;
    if (listed.size() > kListedWindows) {
        listed.resize(kListedWindows);
        // With 12 windows and the eleventh active, the list shows the first eight and then the
        // eleventh as number 9.
        if (active && std::ranges::find(listed, active) == listed.end())
            listed.back() = active;
    }
    const QString prompt = AfxLoadString(AFX_IDS_MDICHILD);
    int number = 0;
    for (CMDIChildWnd* child : listed) {
        ++number;
        // The title goes in last, so a %1 inside it stays as it is.
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(child->GetWindowText()));
        mark(entry);
        entry->setStatusTip(prompt);
        entry->setCheckable(true);
        entry->setChecked(child == active);
        QObject::connect(entry, &QAction::triggered, m_pMdiArea,
                         [this, subWindow = QPointer<QMdiSubWindow>(child->SubWindow())] {
                             if (subWindow)
                                 MDIActivate(FromHandle<CMDIChildWnd>(subWindow));
                         });
    }
    if (windows.size() > listed.size()) {
        QAction* more = menu->addAction(AfxLoadString(AFX_IDS_MORE_WINDOWS));
        mark(more);
        more->setStatusTip(AfxLoadString(AFX_IDS_MORE_WINDOWS_PROMPT));
        QObject::connect(more, &QAction::triggered, m_pMdiArea, [this] { OnWindowMoreWindows(); });
    }
}

void CMDIFrameWnd::OnWindowMoreWindows()
{
    std::vector<QPointer<QMdiSubWindow>> windows;
    QStringList titles;
    int active = -1;
    for (CMDIChildWnd* child : DocumentWindows()) {
        if (child == MDIGetActive())
            active = int(windows.size());
        // Titles and windows are filled in step, because the dialog answers with an index into the
        // titles; active stays -1 without an active window.
        windows.emplace_back(child->SubWindow());
        titles << child->GetWindowText();
    }
    WindowListDialog dialog(titles, active, AfxGetDialogParent());
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0)
        return;
    // A window may have gone while the list was open.
    if (QMdiSubWindow* chosen = windows[size_t(dialog.Chosen())])
        MDIActivate(FromHandle<CMDIChildWnd>(chosen));
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // ExecuteCommand asks this rule too, so without document windows these commands do not reach
    // their handlers from a key either.
    pCmdUI->Enable(!DocumentWindows().empty());
}

void CMDIFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const KeyboardIndicators::Lock lock = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? KeyboardIndicators::Lock::Caps
                                          : pCmdUI->m_nID == ID_INDICATOR_NUM ? KeyboardIndicators::Lock::Num
                                                                              : KeyboardIndicators::Lock::Scroll;
    pCmdUI->Enable(m_pKeyboard && m_pKeyboard->IsOn(lock));
}

QRect CMDIFrameWnd::AreaAboveIcons(QRect area)
{
    // The icons are lined up first, as their final places set the limit: an icon whose top is at
    // 570 ends the area at 569, the bottom edge being inclusive.
    OnWindowArrange();
    for (CMDIChildWnd* child : DocumentWindows())
        if (QMdiSubWindow* icon = child->SubWindow(); !icon->isHidden() && icon->isMinimized())
            area.setBottom(std::min(area.bottom(), icon->geometry().top() - 1));
    return area;
}

void CMDIFrameWnd::OnWindowCascade()
{
    // The active window ends on top, the others below it in the order they were opened, each
    // showing its title bar.
    std::vector<QMdiSubWindow*> windows;
    QMdiSubWindow* active = m_pMdiArea->currentSubWindow();
    for (CMDIChildWnd* child : DocumentWindows())
        if (QMdiSubWindow* subWindow = child->SubWindow();
            subWindow != active && !subWindow->isHidden() && !subWindow->isMinimized())
            windows.push_back(subWindow);
    if (active && !active->isHidden() && !active->isMinimized())
        windows.push_back(active);
    const QRect area = AreaAboveIcons(ClientArea());
    if (windows.empty())
        return;
    // The size comes from the full client area and is then cut to the room above the icons: 750 by
    // 600 with 560 pixels left becomes 750 by 560.
    const QSize size = DocumentWindowSize(ClientArea()).boundedTo(area.size());
    const int step = CascadeStep(windows.front());
    std::optional<QPoint> place;
    for (QMdiSubWindow* subWindow : windows) {
        if (subWindow->isMaximized())
            subWindow->showNormal();
        place = NextCascadePosition(area, size, step, place);
        subWindow->setGeometry(QRect(*place, size));
        subWindow->raise();
    }
    // New document windows carry on from where this cascade ended.
    m_ptLastPlace = place;
}

void CMDIFrameWnd::OnWindowTileHorz()
{
    std::vector<QMdiSubWindow*> windows;
    for (CMDIChildWnd* child : DocumentWindows())
        if (QMdiSubWindow* subWindow = child->SubWindow(); !subWindow->isHidden() && !subWindow->isMinimized())
            windows.push_back(subWindow);
    // There has to be one tile per window, in the same order, or the indexing below would run past
    // the end. The viewport is used, so visible scroll bars are left out of the tiled room.
    const std::vector<QRect> tiles = TileRects(AreaAboveIcons(m_pMdiArea->viewport()->rect()), int(windows.size()));
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(tiles[i]);
    }
}

void CMDIFrameWnd::OnWindowArrange()
{
    std::vector<QMdiSubWindow*> icons;
    std::vector<QSize> sizes;
    for (CMDIChildWnd* child : DocumentWindows())
        if (QMdiSubWindow* icon = child->SubWindow(); !icon->isHidden() && icon->isMinimized()) {
            icons.push_back(icon);
            sizes.push_back(icon->size());
        }
    const std::vector<QPoint> positions = IconPositions(m_pMdiArea->viewport()->rect(), sizes);
    for (size_t i = 0; i < icons.size(); ++i)
        icons[i]->move(positions[i]);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    if (!doc || !doc->GetDocTemplate())
        return;
    // Adds another window on the same document through its template, without opening the file
    // again; null means that no frame came about.
    CFrameWnd* frame = doc->GetDocTemplate()->CreateNewFrame(doc);
    if (frame)
        doc->GetDocTemplate()->InitialUpdateFrame(frame, doc, TRUE);
}
