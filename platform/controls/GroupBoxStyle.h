#pragma once

#include <QProxyStyle>

// The look of a dialog template's group boxes: an etched frame under the title and nothing
// inside it, so that what the dialog paints beneath its controls shows through unchanged.
class GroupBoxStyle : public QProxyStyle {
public:
    // One style for all group boxes of the run.
    static GroupBoxStyle* Instance();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
