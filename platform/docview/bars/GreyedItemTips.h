#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>

class QAction;
class QMenu;

// The prompts of a menu's greyed items: Qt tells the prompt of an enabled item under the pointer
// only. Pointing at a greyed item sends its status tip to `tipReceiver`, as a menu does for an
// enabled one, and pointing away from it, to no item, the empty tip.
class GreyedItemTips : public QObject {
public:
    GreyedItemTips(QMenu* menu, QObject* tipReceiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Looks at the item under the pointer once the menu has handled the event that moved it.
    void Update();
    void SendTip(const QString& tip);

    QMenu* m_menu;
    QObject* m_tipReceiver;
    // Where the pointer is in the menu; none once it has left it or the menu has closed.
    std::optional<QPoint> m_pointer;
    QPointer<QAction> m_shown;
};
