#include "net/speed_test/speed_tester.h"

// Placeholder until the real speed test lands.
SpeedEndpoints SpeedEndpoints::defaults() { return {}; }
SpeedTester::SpeedTester(SpeedEndpoints endpoints) : m_endpoints(std::move(endpoints)) {}
QCoro::Task<SpeedResult> SpeedTester::run(qint64, std::function<void(qint64)>, std::function<void(QString)>) { co_return SpeedResult{}; }
