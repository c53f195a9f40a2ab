#pragma once

#include "Wnd.h"

#include <functional>

// A static control: a label, an icon or a frame.
class CStatic : public CWnd {
public:
    // For a static that takes no input of its own, whose clicks its parent hit-tests: offers
    // assistive technology a press that clicks the middle of the control as the mouse does,
    // and a description that `describe` gives at each read. The control may then hold the focus.
    void EnableAccessiblePress(std::function<QString()> describe);

    QString GetAccessibleDescription() const override;
    bool HasAccessiblePress() const override { return bool(m_describe); }
    void DoAccessiblePress() override;

private:
    std::function<QString()> m_describe;
};
