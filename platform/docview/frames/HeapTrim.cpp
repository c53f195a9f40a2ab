#include "HeapTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <malloc.h>

namespace {

// Long enough for the deferred deletions of a window's widgets, and for the next close of a user
// who closes one window after another.
constexpr int kQuietMs = 500;

} // namespace

void HeapTrim::AfterWindowClosed()
{
    static QPointer<QTimer> s_timer;
    if (!s_timer) {
        s_timer = new QTimer(QCoreApplication::instance());
        s_timer->setSingleShot(true);
        s_timer->setInterval(kQuietMs);
        QObject::connect(s_timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    s_timer->start();
}
