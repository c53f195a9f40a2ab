#pragma once

#include <QWidget>

// The widget of a view. Once the OpenGL binding has made it a native surface that it paints on
// itself, Qt's painting must stay out of it, and it paints only while some of it can be seen.
class ViewWidget : public QWidget {
public:
    explicit ViewWidget(QWidget* parent);

    QPaintEngine* paintEngine() const override;

    // Whether the window system finds the widget's window fully covered by other windows. A
    // covered view keeps its invalid area and paints it once it shows again.
    void SetObscured(bool obscured);

protected:
    // A view painting on its own surface paints within the pass's budget, or asks again.
    bool event(QEvent* event) override;
    // A view repaints when it is invalidated, not when it gains or loses the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_obscured = false;
    // A paint was asked for while the window was obscured.
    bool m_paintHeld = false;
};
