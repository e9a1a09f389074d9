#pragma once
// The end of the framework loop's wait in Qt's event loop: a single-shot precise timer that
// fires once and only marks that it fired. A timer event rather than a timer's signal, since
// the idle program pays for the wake-up once a second.

#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>

namespace qtview {

class DeadlineTimer final : public QObject {
public:
    // Fires once, in `ms` ms; starting it again before it fired restarts it.
    void start(int ms)
    {
        m_fired = false;
        m_timer.start(ms, Qt::PreciseTimer, this);
    }
    // Stopped, and not fired.
    void stop()
    {
        m_timer.stop();
        m_fired = false;
    }
    bool fired() const { return m_fired; }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId()) {
            QObject::timerEvent(event);
            return;
        }
        m_timer.stop();
        m_fired = true;
    }

private:
    QBasicTimer m_timer;
    bool m_fired = false;
};

}  // namespace qtview
