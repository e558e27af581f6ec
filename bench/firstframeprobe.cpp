#include "firstframeprobe.h"

#include "benchclock.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cinttypes>
#include <cstdio>

FirstFrameProbe::FirstFrameProbe(QWidget* window, std::function<void()> then)
    : QObject(window), m_window(window), m_then(std::move(then))
{
    window->installEventFilter(this);
}

void FirstFrameProbe::phase(const char* name)
{
    std::printf("phase %s %" PRId64 "\n", name, BenchClock::monotonicNs());
    std::fflush(stdout);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_seen) {
        m_seen = true;
        // The window paints first and its children after it, then the frame is flushed; a
        // zero timer runs once all of that is done.
        QTimer::singleShot(0, this, [this] {
            phase("first-frame");
            if (m_then)
                m_then();
        });
    }
    return QObject::eventFilter(watched, event);
}
