#pragma once
// The end of the framework loop's wait in Qt's event loop: a single-shot precise timer that
// fires in N ms and only marks that it came. A timer event rather than a timer's signal, since
// the idle program pays for the wake-up once a second.

#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>

namespace qtview {

class DeadlineTimer final : public QObject {
public:
    // Comes once, `ms` from now; a start before it came moves it.
    void start(int ms)
    {
        m_came = false;
        m_timer.start(ms, Qt::PreciseTimer, this);
    }
    // Neither coming nor come.
    void stop()
    {
        m_timer.stop();
        m_came = false;
    }
    bool came() const { return m_came; }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId()) {
            QObject::timerEvent(event);
            return;
        }
        m_timer.stop();
        m_came = true;
    }

private:
    QBasicTimer m_timer;
    bool m_came = false;
};

}  // namespace qtview
