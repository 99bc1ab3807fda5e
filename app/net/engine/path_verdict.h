#pragma once

#include "core/models/path_trace.h"
#include "core/models/ping_result.h"
#include "core/models/window_stats.h"

#include <QList>
#include <QString>

#include <optional>

// Who a hop of the path belongs to, as the user would say it.
enum class PathPart { router,
                      wifi,
                      accessNetwork,
                      provider,
                      beyond };

// "your router", "your Wi-Fi", "your provider's access network", "your
// provider's network", "the internet beyond your provider".
QString partText(PathPart part);

// True for addresses no provider routes on the internet: private, shared
// (100.64.0.0/10), loopback and link-local, IPv6 unique-local and link-local.
bool isNonPublicAddress(const QString &address);

// Who each hop belongs to, hop 1 first: hop 1 is the router; the hops up to the
// first public address are the provider's access network; that public hop and
// the public hops after it in the same block (IPv4 /16, IPv6 /32) are the
// provider's; the rest lies beyond. A hop that never answered belongs where the
// hop before it does.
QList<PathPart> hopParts(const PathTrace &trace);

// What the trace says about where the trouble starts.
struct PathVerdict
{
    enum class Finding {
        clean,  // no loss or delay that carries on to the end
        loss,   // losses start at `hop` and carry on to the end
        delay,  // a delay starts at `hop` and carries on to the end
        tooFew, // too few samples to name a hop
        noPath, // nothing answered at all
    };
    Finding finding = Finding::noPath;
    // The hop where the trouble starts (1 = the router); set for loss and delay.
    std::optional<int> hop;
    std::optional<PathPart> part;
    // Fewer samples than a firm answer needs: the sentence says "likely".
    bool likely = false;
    // Delay added from `hop` to the end, in ms (delay only).
    std::optional<double> addedMs;
    // Hops that lose or delay answers while later hops do not: routers slow to
    // answer pings, never the culprit.
    QList<int> slowHops;
    // Hops that answered none of their probes while later hops did.
    QList<int> silentHops;
    // The verdict as one sentence for the log and the screens.
    QString sentence;
    // What to do about it; empty when the trace names nothing to act on.
    QString advice;

    bool blamesLocal() const { return part == PathPart::router || part == PathPart::wifi; }
    bool blamesBeyondRouter() const { return part && !blamesLocal(); }
};

// The per-hop label of a trace table: who the hop belongs to, or for a hop the
// verdict clears, "slow to answer pings (normal for many routers)" after it.
QString hopLabel(const PathVerdict &verdict, const QList<PathPart> &parts, int hop);

// The trace as a table in plain words, one row per hop, hop 1 first: the hop's number,
// who it belongs to (hopLabel), the address that answered ("no answer"), the loss
// ("20%") and the median answer time ("12.3 ms", "N/A" without answers).
QList<QStringList> hopTableRows(const PathTrace &trace, const PathVerdict &verdict);

// Samples a hop needs before a verdict names it, and before it names it firmly.
inline constexpr int minimumSamples = 5;
inline constexpr int firmSamples = 10;
// A hop loses when at least this share and at least two of its probes went
// unanswered.
inline constexpr double lossyPct = 20.0;
// A delay counts from this many ms above the hops before it.
inline constexpr double addedDelayMs = 30.0;

// The verdict from a trace, the router ping of the same diagnosis, the Wi-Fi
// signal in percent (absent when not on Wi-Fi) and the monitoring window's
// statistics. Loss beats delay; a hop is blamed only when the trouble it shows
// carries on to the end of the path.
PathVerdict judgePath(const PathTrace &trace, const std::optional<PingResult> &routerPing,
                      std::optional<int> wifiSignalPct, const WindowStats &window);
