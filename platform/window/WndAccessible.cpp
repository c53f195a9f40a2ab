/*
 * Answers Qt's requests for accessible interfaces: a factory picks the widgets that need more than
 * Qt offers, and the interface it makes asks the window object behind the widget anew at each
 * query. What the window leaves open falls to the stored role or name, or to Qt's own handling.
 */
#include "WndAccessible.h"

#include "AfxRes.h"
#include "Resources.h"
#include "Wnd.h"

#include <QSizeGrip>
#include <QSplitterHandle>

namespace {

// The class name is ignored; the object alone decides. Null hands the request on to Qt's other
// factories.
QAccessibleInterface* CreateInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // A role set on the widget wins over the type checks below, so a size grip carrying the
    // property gets no framework name.
    const QVariant role = widget->property(kAccessibleRoleProperty);
    if (role.isValid())
        return new WndAccessible(widget, QAccessible::Role(role.toInt()));
    // Qt gives these no role of their own; they are the frame's, so they go by the framework's names.
    if (qobject_cast<QSplitterHandle*>(widget))
        return new WndAccessible(widget, QAccessible::Separator,
                                 AfxLoadString(AFX_IDS_SPLITTER_DIVIDER));
    if (qobject_cast<QSizeGrip*>(widget))
        return new WndAccessible(widget, QAccessible::Graphic, AfxLoadString(AFX_IDS_SIZE_GRIP));
    return nullptr;
}

} // namespace

void WndAccessible::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(CreateInterface);
}

WndAccessible::WndAccessible(QWidget* widget, QAccessible::Role role, const QString& name)
    : QAccessibleWidget(widget, role), m_role(role), m_name(name)
{
}

// Looked up at each call and not kept; null when the widget has no window object, so callers check
// it.
CWnd* WndAccessible::Window() const
{
    return CWnd::FromHandle(widget());
}

QAccessible::Role WndAccessible::role() const
{
    const CWnd* wnd = Window();
    return wnd && wnd->HasAccessiblePress() ? QAccessible::Button : m_role;
}

QString WndAccessible::text(QAccessible::Text t) const
{
    if (const CWnd* wnd = Window()) {
        // Kinds other than name and description give an empty string and fall through to Qt.
        const QString own = t == QAccessible::Name          ? wnd->GetAccessibleName()
                            : t == QAccessible::Description ? wnd->GetAccessibleDescription()
                                                            : QString();
        if (!own.isEmpty())
            return own;
    }
    if (t == QAccessible::Name && !m_name.isEmpty())
        return m_name;
    return QAccessibleWidget::text(t);
}

QStringList WndAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    const CWnd* wnd = Window();
    if (wnd && wnd->HasAccessiblePress())
        names.prepend(pressAction());
    return names;
}

void WndAccessible::doAction(const QString& actionName)
{
    CWnd* wnd = Window();
    // The press is checked again here, as the window's state may have changed since the action
    // names were read.
    if (actionName == pressAction() && wnd && wnd->HasAccessiblePress())
        wnd->DoAccessiblePress();
    else
        QAccessibleWidget::doAction(actionName);
}
