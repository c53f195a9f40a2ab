#pragma once

#include <QAccessibleWidget>

class CWnd;

// Widgets carrying this property (a QAccessible::Role) are told to assistive technology through
// a WndAccessible: those that Qt knows no fitting role for, such as a view's surface or a frame.
inline constexpr char kAccessibleRoleProperty[] = "afxAccessibleRole";

// What assistive technology reads of a window's widget: the role its creator gave it, and the
// name, description and press of the window object behind it, asked afresh at every read so that
// they follow the window's state. Where the window says nothing, the widget's own serve.
class WndAccessible : public QAccessibleWidget {
public:
    // Lets the widgets that carry a role, the splitter dividers and the size grip be read this way.
    static void Install();

    // `name` stands in where neither the window nor the widget has one.
    WndAccessible(QWidget* widget, QAccessible::Role role, const QString& name = {});

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    CWnd* Window() const;

    QAccessible::Role m_role;
    QString m_name;
};
