#pragma once

#include "core/models/settings.h"

// The detection thresholds the state decision and the recommendations use.
struct Thresholds
{
    int busyKbps = 800;
    int idleKbps = 30;
    int jitterMs = 40;
    int lossPct = 20;

    static Thresholds of(const Settings &settings)
    {
        return {settings.busyKbps, settings.idleKbps, settings.jitterThresholdMs, settings.lossThresholdPct};
    }
    bool operator==(const Thresholds &) const = default;
};
