#include "FormScrollArea.h"

#include "DialogBuilder.h"

#include <QApplication>

FormScrollArea::FormScrollArea(QWidget* parent) : QScrollArea(parent) {}

QWidget* FormScrollArea::FocusTarget() const
{
    QWidget* form = widget();
    if (!form)
        return const_cast<FormScrollArea*>(this);
    QWidget* last = form->focusWidget();
    if (last && last != form && last->isVisibleTo(form) && last->isEnabled())
        return last;
    QWidget* first = NextTabStop(form, true);
    return first ? first : form;
}

bool FormScrollArea::focusNextPrevChild(bool next)
{
    // Qt would go on along the document window's chain, and at its end through the document
    // window itself, which hands the focus to its first control only once it has taken it.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && widget() && widget()->isAncestorOf(focus) ? NextTabStop(focus, next) : nullptr;
    if (!target)
        return QScrollArea::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    ensureWidgetVisible(target);
    return true;
}

bool FormScrollArea::IsTabStop(const QWidget* candidate) const
{
    return DialogBuilder::IsTabStop(candidate) && widget()->isAncestorOf(candidate) &&
           candidate->isVisibleTo(widget()) && candidate->isEnabled();
}

QWidget* FormScrollArea::NextTabStop(QWidget* from, bool next) const
{
    const auto step = [next](QWidget* widget) { return next ? widget->nextInFocusChain() : widget->previousInFocusChain(); };
    for (QWidget* candidate = step(from); candidate != from; candidate = step(candidate))
        if (IsTabStop(candidate))
            return candidate;
    return nullptr;
}
