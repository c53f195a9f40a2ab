#pragma once

#include <QScrollArea>

// The scroll area of a form view, holding the form. The keyboard focus stays in the form as in a
// dialog: Tab and Shift+Tab go round its tab stops (the controls that its template marks so), from
// the last to the first and back, scrolling to the control they reach, and the form given the
// focus passes it on to a control.
class FormScrollArea : public QScrollArea {
public:
    explicit FormScrollArea(QWidget* parent);

    // The form's control that takes the focus when the form is given it: the one that had it
    // last while it can still take it, else the first tab stop; the form itself without either.
    QWidget* FocusTarget() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    bool IsTabStop(const QWidget* widget) const;
    // The first tab stop of the form after `from` in the window's focus chain, going round it
    // backwards for Shift+Tab; none when the form has no tab stop but `from`.
    QWidget* NextTabStop(QWidget* from, bool next) const;
};
