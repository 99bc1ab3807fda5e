#pragma once

#include "core/models/ping_result.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

// One echo request as the system's echo API (iphlpapi's IcmpSendEcho2 and Icmp6SendEcho2
// on Windows) answered it, in the API's own terms, with the time the request took by the
// program's own stopwatch. Tests hand in recorded ones.
struct EchoRecord
{
    // The error the call gave (0: none), or the IP status it gave in its place when no
    // reply came (IP_REQ_TIMED_OUT and the other IP_* codes from 11000 up).
    quint32 error = 0;
    // The reply's own status (0 is IP_SUCCESS) and its round trip in whole milliseconds.
    bool replied = false;
    quint32 status = 0;
    quint32 roundTripMs = 0;
    // From the request going out to its completion reaching the program.
    double stopwatchMs = 0;
};

// Sends one echo request and completes when its answer or its time limit has come.
class EchoApi
{
public:
    virtual ~EchoApi() = default;
    virtual QCoro::Task<EchoRecord> echo(QHostAddress address, std::chrono::milliseconds timeout) = 0;
};

// The system's echo API, looked up at run time; null where there is none (Linux, or a
// Windows whose iphlpapi lacks the calls), and the ping program is run instead.
std::unique_ptr<EchoApi> systemEchoApi();

// The reply time of an answered request; absent when the request got no answer. The
// API counts whole milliseconds: the stopwatch, which runs a little longer than the
// request, refines that within its millisecond, so a reply below 1 ms keeps its figure.
// When the stopwatch cannot refine it, the API's figure stands, and a reply it counts
// as 0 ms reads 1 ms as the ping program's "<1ms" does.
std::optional<double> echoReplyMs(const EchoRecord &record);

// Whether the API itself is unusable for this request (refused, not implemented, not
// allowed), rather than the request unanswered.
bool echoUnusable(const EchoRecord &record);

// `count` echo requests to `address`, one every `pace` (each waits up to 1 s for its
// answer), as the ping program sends them. Absent when the API turns out unusable at the
// first request; a request that fails later counts as unanswered.
QCoro::Task<std::optional<PingResult>> echoPing(EchoApi *api, QHostAddress address, int count,
                                                std::chrono::milliseconds pace);
