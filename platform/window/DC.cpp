/*
 * Opens a painter on the device when drawing first needs it; with a null device, drawing does
 * nothing.
 */
#include "DC.h"

#include <QPainter>

CDC::CDC(QPaintDevice* device) : m_device(device) {}

CDC::~CDC()
{
    Close();
}

QPainter* CDC::Painter()
{
    if (!m_painter && m_device)
        m_painter = std::make_unique<QPainter>(m_device);
    return m_painter.get();
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (QPainter* painter = Painter())
        painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                          QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

void CDC::Close()
{
    // A painter that has already been ended is only dropped, as end() would warn about it.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
}
