/*
 * Starts the display's opening on a second thread under Wayland and joins it at destruction, as
 * std::thread requires.
 */
#include "EglDriverWarmUp.h"

#include "EglBinding.h"

#include <QGuiApplication>

EglDriverWarmUp::EglDriverWarmUp()
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        m_thread = std::thread(&EglBinding::OpenDisplay);
}

EglDriverWarmUp::~EglDriverWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
