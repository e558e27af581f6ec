#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches a top-level window for its first paint and, once that frame is complete, writes
// "first-frame NS" (the monotonic clock) to standard output for the launcher. Built into the
// benchmark programs only: the configurator itself is watched from outside.
class FirstFrameProbe : public QObject
{
public:
    // `then` runs once the first frame is out.
    explicit FirstFrameProbe(QWidget* window, std::function<void()> then = {});

    // "phase NAME NS" lines: how far the start-up had come at a point of the program.
    static void phase(const char* name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_then;
    bool m_seen = false;
};
