#pragma once

#include <QObject>
#include <functional>

// Hands the status tips that reach a widget (a menu item or a button under the pointer, and the
// empty tip when it is left) to a message pane instead of Qt's temporary status messages.
class StatusTipRelay : public QObject {
public:
    using TipHandler = std::function<void(const QString&)>;

    StatusTipRelay(QObject* watched, TipHandler onTip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TipHandler m_onTip;
};
