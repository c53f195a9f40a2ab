#pragma once

#include <QObject>

class QWidget;

// The keyboard's way to the controls of a form that the tab order passes over but a click
// reaches: the buttons without a tab stop (a form's radio buttons, say) and the statics that offer
// a press (its colour swatches). The context-menu key, or Shift+F10, inside the form lists them
// in the form's order, starting on the first; choosing one gives it the focus and clicks it. The
// tab order and the other keys stay as they are, and so does the mouse: a right click opens
// nothing.
class FormKeyboardMenu : public QObject {
public:
    explicit FormKeyboardMenu(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pops up the list at the control that has the focus; false when the form has nothing to list.
    bool Popup();

    QWidget* m_form;
};
