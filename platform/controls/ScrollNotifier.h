#pragma once

#include "AfxTypes.h"

#include <QObject>

class CWnd;
class QAbstractSlider;

// Turns what the user does to a trackbar or a scroll bar (keys, the wheel, clicks beside the
// thumb, thumb drags, the release after a drag) into WM_HSCROLL messages to the owner, with the
// trackbar codes. Positions that the program sets notify nothing. The message names the sending
// control's window, or none for the owner's own scroll bar. A trackbar without the focus leaves
// the wheel to the window beneath it.
class ScrollNotifier : public QObject {
public:
    ScrollNotifier(QAbstractSlider* slider, CWnd* owner, bool ownScrollBar);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAction(int action);
    // Moves the thumb as a trackbar does for the key; false for keys left to Qt.
    bool TranslateKey(int key);
    void Notify(UINT code);

    QAbstractSlider* m_slider;
    CWnd* m_owner;
    bool m_ownScrollBar;
};
