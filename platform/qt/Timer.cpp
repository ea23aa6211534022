/*
 * Runs Timer on QTimer unless a test installs another engine. Timer keeps the enabled flag and
 * interval itself; after each change Update starts or stops its backend to match Running, and the
 * backend calls Fire on each timeout, which checks Running and a CommandGuard again before calling
 * OnTimer.
 */
#include "platform/qt/Timer.h"

#include "platform/qt/Desktop.h"

#include <QTimer>

namespace lf::qt
{

namespace
{

class QtTimerBackend final : public TimerBackend
{
public:
    QtTimerBackend(std::function<void()> fire, Qt::TimerType type)
    {
        m_timer.setTimerType(type);
        // The connection ends with m_timer, so fire is never called after the backend is gone.
        QObject::connect(&m_timer, &QTimer::timeout, [fire = std::move(fire)] { fire(); });
    }
    void Start(int ms) override { m_timer.start(ms); }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

class QtTimerEngine final : public TimerEngine
{
public:
    std::unique_ptr<TimerBackend> Create(std::function<void()> fire) override
    {
        return std::make_unique<QtTimerBackend>(std::move(fire), Qt::CoarseTimer);
    }
    // A coarse timer may fire up to 5 % early.
    std::unique_ptr<TimerBackend> CreatePrecise(std::function<void()> fire) override
    {
        return std::make_unique<QtTimerBackend>(std::move(fire), Qt::PreciseTimer);
    }
};

// Not owned; null means the Qt engine.
TimerEngine* g_engine = nullptr;

} // namespace

TimerBackend::~TimerBackend() = default;
TimerEngine::~TimerEngine() = default;

TimerEngine& CurrentTimerEngine()
{
    static QtTimerEngine real;
    return g_engine != nullptr ? *g_engine : real;
}

void SetTimerEngine(TimerEngine* engine)
{
    g_engine = engine;
}

// The lambda's this stays valid, since the backend it goes to is owned by the Timer and destroyed
// with it.
Timer::Timer() : m_backend(CurrentTimerEngine().Create([this] { Fire(); })) {}

Timer::~Timer() = default;

void Timer::SetEnabled(bool enabled)
{
    // Returning early keeps an unchanged timer from restarting its count.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Update();
}

void Timer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

void Timer::Restart(int ms)
{
    // No equality check here, so Update always restarts the count.
    m_enabled = true;
    m_interval = ms;
    Update();
}

void Timer::Update()
{
    // Running implies an interval above 0, which Start requires.
    if (Running())
        m_backend->Start(m_interval);
    else
        m_backend->Stop();
}

void Timer::Fire()
{
    // A tick already queued when the timer was stopped or disabled is dropped here.
    if (!Running())
        return;
    CommandGuard command;
    // The backend keeps counting, so a skipped tick comes again one interval later.
    if (!command || !OnTimer)
        return;
    // The handler may destroy this timer (closing its window); it runs from a copy.
    const std::function<void()> handler = OnTimer;
    handler();
}

} // namespace lf::qt
