/*
 * Times handshakes on a quiet line and while a transfer loads it. The idle series staggers its
 * probes, then collects their answers. Under load, a timer calls tick, which reserves a slot in
 * the shared state and launches a detached loadedProbe that fills the slot later, if the answer
 * counts. Both need a running Qt event loop.
 */
#include "net/speed_test/load_latency.h"

#include "core/stats/stats.h"

#include <QCoroTimer>
#include <QTimer>

#include <vector>

using namespace std::chrono_literals;

struct LoadProber::State
{
    LatencyProbe probe;
    LoadWatch watch;
    std::function<void()> onSent;
    QTimer timer;
    bool stopped = false;
    int sent = 0;
    // One entry per probe sent while loaded: empty while it is out or when it did not
    // count, else its answer.
    std::vector<std::optional<std::optional<double>>> answers;
    // Grows in step with answers, so one index serves both.
    std::vector<bool> counted;
    QList<double> streamRtts;
};

namespace {

// Takes the probe by value, so the callable and its captures live as long as this coroutine. An
// exception becomes an absent answer.
QCoro::Task<std::optional<double>> oneProbe(LatencyProbe probe, std::chrono::milliseconds limit)
{
    try {
        co_return co_await probe(limit);
    } catch (...) {
        co_return std::nullopt;
    }
}

// Runs unawaited: the state it holds outlives the prober until the answer comes.
QCoro::Task<> loadedProbe(std::shared_ptr<LoadProber::State> state, std::size_t index, qint64 movedAtSend)
{
    const std::optional<double> answer = co_await oneProbe(state->probe, loadedProbeLimit);
    // Checked after the wait, since the load may have ended meanwhile. With 5000 bytes moved at
    // send, a reply at 5000 is dropped, while a time-out at 9000 counts as absent.
    if (state->stopped || !state->watch.moving() || state->watch.moved() <= movedAtSend)
        co_return;
    state->answers[index] = answer;
    state->counted[index] = true;
}

void tick(const std::shared_ptr<LoadProber::State> &state)
{
    if (state->stopped || !state->watch.moving())
        return;
    if (state->watch.busiest) {
        if (const std::optional<StreamRound> round = state->watch.busiest(); round && round->rttMs)
            state->streamRtts.append(*round->rttMs);
    }
    state->answers.emplace_back();
    state->counted.push_back(false);
    ++state->sent;
    if (state->onSent)
        state->onSent();
    QCoro::Task<> detached = loadedProbe(state, state->answers.size() - 1, state->watch.moved());
    Q_UNUSED(detached);
}

} // namespace

QCoro::Task<QList<std::optional<double>>> idleLatency(LatencyProbe probe, int count, std::chrono::milliseconds gap,
                                                      std::function<void()> onSent)
{
    std::vector<QCoro::Task<std::optional<double>>> probes;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            co_await QCoro::sleepFor(gap);
        if (onSent)
            onSent();
        // The task starts here, not when awaited: five probes 100 ms apart leave at about 0 to 400
        // ms.
        probes.push_back(oneProbe(probe, idleProbeLimit));
    }
    QList<std::optional<double>> answers;
    for (auto &task : probes)
        answers.append(co_await std::move(task));
    co_return answers;
}

LoadProber::LoadProber(LatencyProbe probe, LoadWatch watch, std::function<void()> onSent,
                       std::chrono::milliseconds interval)
    : m_state(std::make_shared<State>())
{
    m_state->probe = std::move(probe);
    m_state->watch = std::move(watch);
    m_state->onSent = std::move(onSent);
    m_state->timer.setInterval(interval);
    // The state owns the timer, so a strong capture would keep both alive forever.
    std::weak_ptr<State> weak = m_state;
    QObject::connect(&m_state->timer, &QTimer::timeout, [weak] {
        if (const auto state = weak.lock())
            tick(state);
    });
    m_state->timer.start();
}

LoadProber::~LoadProber()
{
    // A probe still out can keep the state, and its timer, alive after the prober.
    stop();
}

void LoadProber::stop()
{
    m_state->stopped = true;
    m_state->timer.stop();
}

QList<std::optional<double>> LoadProber::samples() const
{
    QList<std::optional<double>> samples;
    for (std::size_t i = 0; i < m_state->answers.size(); ++i) {
        // The outer optional is set whenever counted is true; the inner may be empty.
        if (m_state->counted[i])
            samples.append(*m_state->answers[i]);
    }
    return samples;
}

std::optional<double> LoadProber::streamRttMs() const
{
    return median(m_state->streamRtts);
}

int LoadProber::sent() const
{
    return m_state->sent;
}
