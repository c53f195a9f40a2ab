#pragma once

#include <QWidget>

// Draws with OpenGL only, as the program's views do.
class GlView : public QWidget {
public:
    using QWidget::QWidget;
    QPaintEngine* paintEngine() const override { return nullptr; }
};
