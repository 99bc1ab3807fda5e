/*
 * Subscribes to the kernel's rtnetlink link messages and turns them into one delayed callback.
 * `start` opens the socket and ties it to the event loop. When it turns readable, `readReports`
 * drains it, compares each link's masked flags with those stored for its index, and starts a
 * single-shot timer if something differed; the timeout runs the callback. Delivery therefore needs
 * a running Qt event loop.
 */
#include "platform/bridge/linux_link_watch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {
// IFF_LOWER_UP (the carrier) lives in linux/if.h, which clashes with net/if.h.
constexpr unsigned kLowerUp = 0x10000;
constexpr unsigned kWatchedFlags = IFF_UP | IFF_RUNNING | kLowerUp;
// A reading never loops for ever, however many reports queue up.
constexpr int kMaxReadsPerWake = 64;
} // namespace

LinkStateWatcher::LinkStateWatcher(std::function<void()> changed,
                                   std::chrono::milliseconds settle)
    : m_changed(std::move(changed)) {
  m_settle.setSingleShot(true);
  m_settle.setInterval(settle);
  connect(&m_settle, &QTimer::timeout, this, [this] {
    if (m_changed)
      m_changed();
  });
}

LinkStateWatcher::~LinkStateWatcher() {
  // The notifier goes before its descriptor is closed, so it never watches a closed or reused
  // number.
  m_notifier.reset();
  if (m_fd >= 0)
    ::close(m_fd);
}

bool LinkStateWatcher::start() {
  if (m_fd >= 0)
    return true;
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK,
                          NETLINK_ROUTE);
  if (fd < 0)
    return false;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK;
  if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this,
          &LinkStateWatcher::readReports);
  return true;
}

void LinkStateWatcher::readReports() {
  alignas(nlmsghdr) std::array<char, 16384> buffer{};
  bool changed = false;
  for (int read = 0; read < kMaxReadsPerWake; ++read) {
    const ssize_t length =
        ::recv(m_fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (length < 0 && errno == ENOBUFS) {
      // Reports were lost while the program was busy: read the network again.
      changed = true;
      continue;
    }
    if (length <= 0)
      break;
    int remaining = int(length);
    for (auto *header = reinterpret_cast<nlmsghdr *>(buffer.data());
         NLMSG_OK(header, remaining); header = NLMSG_NEXT(header, remaining)) {
      if (header->nlmsg_type != RTM_NEWLINK &&
          header->nlmsg_type != RTM_DELLINK)
        continue;
      // A shorter message would put the fields of ifinfomsg past its end, so it is skipped before
      // the cast.
      if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
        continue;
      const auto *link = static_cast<const ifinfomsg *>(NLMSG_DATA(header));
      if (header->nlmsg_type == RTM_DELLINK) {
        // Forgetting the index makes a later interface that reuses it count as new.
        m_flags.remove(link->ifi_index);
        changed = true;
        continue;
      }
      const unsigned flags = link->ifi_flags & kWatchedFlags;
      const auto known = m_flags.constFind(link->ifi_index);
      // The first report for an index counts as a change, since nothing is stored to compare it
      // with.
      if (known == m_flags.constEnd() || *known != flags) {
        m_flags.insert(link->ifi_index, flags);
        changed = true;
      }
    }
  }
  // Starting a running timer restarts it, so the callback waits until `settle` has passed without
  // another change.
  if (changed)
    m_settle.start();
}
