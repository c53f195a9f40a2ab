/*
 * Filters the events of a form and answers a keyboard request for a context menu with a menu built
 * afresh from the form's direct children. Each entry holds a guarded pointer to its control and
 * presses it when triggered, after the filter has returned. Events that lead to no menu continue
 * to the form.
 */
#include "FormKeyboardMenu.h"

#include "DialogBuilder.h"
#include "Wnd.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

FormKeyboardMenu::FormKeyboardMenu(QWidget* form) : QObject(form), m_form(form)
{
    // Key presses that a focused control ignores travel up to its parent, so a filter on the form
    // alone sees them too.
    form->installEventFilter(this);
}

bool FormKeyboardMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_form)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        return menuKey && Popup();
    }
    case QEvent::ContextMenu:
        // Only the keyboard reason counts here; a context menu event from the mouse passes
        // through.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard && Popup();
    default:
        return false;
    }
}

bool FormKeyboardMenu::Popup()
{
    auto* menu = new QMenu(m_form);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget* control : m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible() || !control->isEnabled())
            continue;
        // The menu stays open after this function returns, and the control may be destroyed
        // meanwhile; the guarded pointer is then null and the entry does nothing.
        const QPointer<QWidget> target(control);
        // The chosen control takes the focus before it is clicked, so that what it opens hands
        // the focus back to it.
        if (const CWnd* wnd = CWnd::FromHandle(control); wnd && wnd->HasAccessiblePress()) {
            QObject::connect(menu->addAction(control->accessibleName()), &QAction::triggered, m_form, [target] {
                if (CWnd* pressed = target ? CWnd::FromHandle(target) : nullptr) {
                    target->setFocus(Qt::OtherFocusReason);
                    pressed->DoAccessiblePress();
                }
            });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control); button && !DialogBuilder::IsTabStop(button)) {
            // The entry copies the button's check state as it is now; the button's own state
            // changes only through click().
            QAction* entry = menu->addAction(button->text());
            entry->setCheckable(button->isCheckable());
            entry->setChecked(button->isChecked());
            QObject::connect(entry, &QAction::triggered, m_form, [target] {
                if (auto* clicked = qobject_cast<QAbstractButton*>(target)) {
                    clicked->setFocus(Qt::OtherFocusReason);
                    clicked->click();
                }
            });
        }
    }
    // A menu that is never shown is never closed, so WA_DeleteOnClose would not free it. The false
    // result lets the event go on.
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    QWidget* focus = m_form->focusWidget();
    menu->popup((focus ? focus : m_form)->mapToGlobal(QPoint()));
    // Opened from the keyboard, the list starts on its first entry, which a screen reader reads.
    menu->setActiveAction(menu->actions().constFirst());
    return true;
}
