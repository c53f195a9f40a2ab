#pragma once

#include <QWidget>

// The widget of a view. Once the OpenGL binding has made it a native surface that it paints on
// itself, Qt's painting must stay out of it.
class ViewWidget : public QWidget {
public:
    explicit ViewWidget(QWidget* parent);

    QPaintEngine* paintEngine() const override;
};
