/*
 * Draws the frame of a group box as a one-pixel etched line and passes all other primitives on to
 * the base style. The shared instance is created on first use and belongs to the application
 * object, which must therefore exist before the first call.
 */
#include "GroupBoxStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

GroupBoxStyle* GroupBoxStyle::Instance()
{
    static GroupBoxStyle* style = [] {
        auto* created = new GroupBoxStyle;
        created->setParent(qApp);
        return created;
    }();
    return style;
}

void GroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Below the title, which the base style draws at the top.
    const int top = option->fontMetrics.height();
    // No fill brush is passed, so the inside stays unpainted.
    qDrawShadeRect(painter, option->rect.adjusted(0, top, 0, 0), option->palette, true, 1);
}
