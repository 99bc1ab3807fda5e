# The start both speed-test benchmarks share; sourced as
#   . common.sh NAME DEFAULT_ROUNDS NS_PREFIX BUILD_DIR [ROUNDS]
# It refuses to run outside the offline namespace, finds speed_bench under BUILD_DIR and
# sets BUILD, ROUNDS, BENCH, WORK (a scratch folder), NS_SRV, NS_CLI and NGINX_PID, with a
# trap that stops nginx and removes the namespaces and WORK on exit. It also defines
# median (of the numbers on stdin, one a line).
set -euo pipefail
[ -n "${BENCH_DEBUG:-}" ] && set -x

_name=$1 _rounds=$2 _prefix=$3
shift 3
if [ "${PELINOR_OFFLINE:-}" != 1 ]; then
  echo "$_name: start it through offline-run (private network namespace)" >&2
  exit 2
fi
BUILD=${1:?usage: $_name BUILD_DIR [ROUNDS]}
ROUNDS=${2:-$_rounds}
BENCH=$(find "$BUILD" -name speed_bench -type f -perm -u+x | head -n1)
[ -x "$BENCH" ] || { echo "speed_bench not found under $BUILD" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/$_prefix-bench.XXXXXX")
NGINX_PID=""
NS_SRV="$_prefix-srv-$$"
NS_CLI="$_prefix-cli-$$"
cleanup() {
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null || true
  ip netns del "$NS_SRV" 2>/dev/null || true
  ip netns del "$NS_CLI" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2}'; }
