#pragma once

#include "AfxTypes.h"

#include <QSize>

class CWnd;
class QFont;
class QWidget;
struct DialogResource;

// The template style of a control, kept on its widget.
inline constexpr char kStyleProperty[] = "afxStyle";

// Lays out a dialog template's controls as Qt widgets. Dialog units become pixels through the
// base units of the template's font: a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height.
class DialogBuilder {
public:
    explicit DialogBuilder(const DialogResource& resource);

    // The font that stands for the template's font.
    QFont Font() const;
    QSize ToPixels(int cx, int cy) const;

    // Creates the controls in template order (which is also the tab order) on `parent`; their
    // notifications go to `owner`: button clicks as WM_COMMAND, trackbar moves as WM_HSCROLL.
    void CreateControls(QWidget* parent, CWnd* owner) const;
    // Whether Tab stops at a control: as its template says (WS_TABSTOP), whatever Qt makes of
    // its focus policy (a radio button that has taken the focus becomes a tab stop in Qt's
    // eyes); a widget of no template as its focus policy says.
    static bool IsTabStop(const QWidget* control);

private:
    QWidget* CreateControl(const struct DialogItemResource& item, QWidget* parent) const;

    const DialogResource& m_resource;
    QSize m_baseUnits;
};
