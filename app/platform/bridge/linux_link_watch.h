#pragma once

#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// Calls `changed` when the kernel reports that a network interface went up or
// down or gained or lost its carrier (a cable pulled, a veth peer gone, a Wi-Fi
// association lost), read from the kernel's link notifications. It works
// without NetworkManager and hears a cut link the moment the driver does.
// Reports that leave an interface's up, running and carrier flags as they were
// (wireless events, statistics) are ignored; a burst gives one call after
// `settle`.
class LinkStateWatcher : public QObject {
  Q_OBJECT

public:
  LinkStateWatcher(std::function<void()> changed,
                   std::chrono::milliseconds settle);
  ~LinkStateWatcher() override;

  // False when the kernel refuses the subscription.
  bool start();

private:
  void readReports();

  std::function<void()> m_changed;
  QTimer m_settle;
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  // The last flags seen for each interface index.
  QHash<int, unsigned> m_flags;
};
