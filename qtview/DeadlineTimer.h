#pragma once
// The end of the framework loop's wait in Qt's event loop: a timer event without a signal to
// dispatch, since the idle program pays for the wake-up once a second.
//
// The timer repeats and stays registered from wait to wait while it comes when the next wait is
// to end, since registering a timer anew costs an idle program more than its tick does. That
// is the case for a poll every period that re-arms itself when its tick comes: it asks each
// time for a moment a little more than a period after the last one (by the time Qt's wait
// takes to end and the tick to run), so the timer repeats a little slower than asked, to stay
// just behind such a poll instead of getting ahead of it. The platform's tick count turns with
// the steady clock's milliseconds, the clock Qt's timers keep, so the moment a tick count
// comes is known exactly.

#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>

#include <chrono>
#include <cstdint>

namespace qtview {

class DeadlineTimer final : public QObject {
public:
    static constexpr std::int64_t kNsPerMs = 1'000'000;
    // How much slower than asked a started timer repeats.
    static constexpr int kRepeatSlackMs = 2;
    // How late after the moment asked a running timer may come to be kept.
    static constexpr std::int64_t kLatestKeptNs = 3 * kNsPerMs;

    // Whether a timer whose next tick is at `next_ns` ends a wait asked at `now_ns` (both on the
    // steady clock) to end when the tick count has gone on by `ms`: never before, and not long
    // after.
    static bool Ends(std::int64_t next_ns, std::int64_t now_ns, int ms)
    {
        const std::int64_t due = (now_ns / kNsPerMs + ms) * kNsPerMs;
        return next_ns >= due && next_ns <= due + kLatestKeptNs;
    }

    // Comes when the tick count, read now, has gone on by `ms`; a start before it came moves it.
    void start(int ms)
    {
        const std::int64_t now = SteadyNs();
        m_came = false;
        if (m_timer.isActive() && Ends(m_next, now, ms))
            return;
        m_timer.start(ms + kRepeatSlackMs, Qt::PreciseTimer, this);
        m_interval = std::int64_t{ms + kRepeatSlackMs} * kNsPerMs;
        m_next = now + m_interval;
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
        m_came = true;
        // Where Qt puts its next tick: a period on, or a period from now once it fell behind.
        const std::int64_t now = SteadyNs();
        m_next += m_interval;
        if (m_next < now)
            m_next = now + m_interval;
    }

private:
    static std::int64_t SteadyNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QBasicTimer m_timer;
    std::int64_t m_interval = 0;
    std::int64_t m_next = 0;  // steady-clock ns of the timer's next tick
    bool m_came = false;
};

}  // namespace qtview
