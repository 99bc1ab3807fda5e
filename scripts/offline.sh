#!/usr/bin/env bash
# Runs a command in a private network namespace of its own, where only loopback is up:
# nothing the command sends can leave the machine. Network namespaces the command builds
# itself (ip netns, veth) still work inside it.
#
#   bash scripts/offline.sh ctest --test-dir build-tests
#
# As root this is `unshare --net`. Other users get a user namespace as well
# (`unshare --net --map-root-user`) where the kernel allows it; tests then know they are
# not really root (PELINOR_TESTS_UNPRIVILEGED=1) and skip what needs root.
#   bash scripts/offline.sh --check     says whether this user can, before any build
set -euo pipefail
if [ "$#" -eq 0 ]; then
  echo "usage: offline.sh COMMAND [ARG ...] | --check" >&2
  exit 2
fi
check=0
[ "$1" = --check ] && check=1
if [ "${PELINOR_OFFLINE:-}" = 1 ]; then
  [ "$check" = 1 ] && exit 0
  exec "$@"   # already inside a private namespace
fi
export PELINOR_OFFLINE=1
inner='ip link set lo up && exec "$@"'
if ! command -v ip >/dev/null 2>&1 && ! [ -x /usr/sbin/ip ] && ! [ -x /sbin/ip ]; then
  echo "error: 'ip' (package iproute2) is needed to bring up loopback in the test namespace" >&2
  exit 2
fi
export PATH="$PATH:/usr/sbin:/sbin"
if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
  [ "$check" = 1 ] && exit 0
  exec unshare --net -- sh -c "$inner" offline "$@"
fi
if unshare --net --map-root-user true 2>/dev/null; then
  [ "$check" = 1 ] && exit 0
  export PELINOR_TESTS_UNPRIVILEGED=1
  exec unshare --net --map-root-user -- sh -c "$inner" offline "$@"
fi
cat >&2 <<'MSG'
error: the tests run in a private network namespace so that nothing can reach the
network, and this user may not create one. Either run as root (sudo bash scripts/test.sh),
or allow unprivileged user namespaces (sysctl kernel.unprivileged_userns_clone=1).
MSG
exit 2
