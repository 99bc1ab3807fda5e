#include "net/engine/interval.h"

#include <algorithm>

std::chrono::seconds intervalFor(NetState state, const Settings &settings, int unstableTicks, bool lastCheckLost)
{
    // Manual mode is taken as given: the settings file and page already hold it at 2 s or more.
    if (!settings.adaptive)
        return std::chrono::seconds(settings.manualIntervalSec);

    if (lastCheckLost && state != NetState::offline && state != NetState::stopped)
        state = NetState::unstable;
    int seconds = settings.normalSec;
    switch (state) {
    case NetState::idle:
        seconds = settings.idleSec;
        break;
    case NetState::busy:
        seconds = settings.busySec;
        break;
    case NetState::unstable:
        // A long unstable spell is probed at the normal pace, so it costs no more than normal.
        seconds = unstableTicks < 20 ? settings.unstableSec : settings.normalSec;
        break;
    case NetState::offline:
        seconds = settings.offlineSec;
        break;
    case NetState::normal:
    case NetState::stopped:
        break;
    }
    return std::chrono::seconds(std::max(seconds, 2));
}
