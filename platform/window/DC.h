#pragma once

#include "AfxTypes.h"
#include "CRect.h"

#include <QtGlobal>
#include <memory>

class QPaintDevice;
class QPainter;

// A drawing surface: a window's client area while it paints, or a printed page.
class CDC {
public:
    explicit CDC(QPaintDevice* device);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Fills a rectangle given in the surface's pixels with a solid colour.
    void FillSolidRect(const CRect& rect, COLORREF color);

    // The painter, opened on first use so that windows drawn by OpenGL never get one.
    QPainter* Painter();

protected:
    void Close();

private:
    QPaintDevice* m_device;
    std::unique_ptr<QPainter> m_painter;
};
