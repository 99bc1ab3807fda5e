#!/usr/bin/env bash
# Speed-test throughput against curl, both talking to the same nginx with the same bytes
# (four parallel streams of a quarter of the budget each), runs alternating:
#   1. loopback, https: our download and upload must reach at least 90% of curl's rate;
#   2. a veth link between two namespaces shaped to 100 Mbit/s with tbf (both ways):
#      our rate must be within 5% of the shaped rate.
# Prints every run, then the medians, the ratios and PASS/FAIL per figure.
#
#   /work/shared/offline-run bench/speed_test/run.sh BUILD_DIR [ROUNDS]
#
# BUILD_DIR holds speed_bench (a Release build measures what users get). Needs root for
# the namespaces; without root the shaped part is skipped.
set -euo pipefail
[ -n "${BENCH_DEBUG:-}" ] && set -x

if [ "${PELINOR_OFFLINE:-}" != 1 ]; then
  echo "run.sh: start it through offline-run (private network namespace)" >&2
  exit 2
fi
BUILD=${1:?usage: run.sh BUILD_DIR [ROUNDS]}
ROUNDS=${2:-5}
BENCH=$(find "$BUILD" -name speed_bench -type f -perm -u+x | head -n1)
[ -x "$BENCH" ] || { echo "speed_bench not found under $BUILD" >&2; exit 2; }

WORK=$(mktemp -d /tmp/speed-bench.XXXXXX)
NGINX_PID=""
NS_SRV="spb-srv-$$"
NS_CLI="spb-cli-$$"
cleanup() {
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null || true
  ip netns del "$NS_SRV" 2>/dev/null || true
  ip netns del "$NS_CLI" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

mkdir -p "$WORK/www/blobs" "$WORK/tmp"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$WORK/key.pem" -out "$WORK/cert.pem" \
  -subj /CN=localhost -addext "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:10.88.0.1" 2>/dev/null

start_nginx() {  # ADDR [netns]
  cat > "$WORK/nginx.conf" <<EOF
master_process off;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/error.log crit;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $WORK/tmp/body; proxy_temp_path $WORK/tmp/proxy;
  fastcgi_temp_path $WORK/tmp/fcgi; uwsgi_temp_path $WORK/tmp/uwsgi; scgi_temp_path $WORK/tmp/scgi;
  sendfile on;
  server {
    listen $1:8443 ssl;
    ssl_certificate $WORK/cert.pem;
    ssl_certificate_key $WORK/key.pem;
    root $WORK/www;
    location = /__down { rewrite ^ /blobs/\$arg_bytes last; }
    location /blobs/ { internal; default_type application/octet-stream; }
    location = /__up { client_max_body_size 0; return 200 "ok"; }
  }
}
EOF
  if [ -n "${2:-}" ]; then
    ip netns exec "$2" nginx -c "$WORK/nginx.conf" -p "$WORK/" & NGINX_PID=$!
  else
    nginx -c "$WORK/nginx.conf" -p "$WORK/" & NGINX_PID=$!
  fi
  for _ in $(seq 50); do
    if ${2:+ip netns exec "$2"} bash -c "exec 3<>/dev/tcp/$1/8443" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "nginx did not start" >&2; exit 1
}
stop_nginx() { kill "$NGINX_PID"; wait "$NGINX_PID" 2>/dev/null || true; NGINX_PID=""; }

# curl's rate for four parallel transfers: all bytes over the span from the first byte
# to the last transfer's end, like the tester's stopwatch.
curl_rate() {  # down|up BASE SHARE [netns]
  local dir=$1 base=$2 share=$3 ns=${4:-} out
  local args=(-s --no-progress-meter -Z --parallel-max 4 --cacert "$WORK/cert.pem" -H "Expect:")
  local fmt
  if [ "$dir" = down ]; then
    fmt='%{size_download} %{time_starttransfer} %{time_total}\n'
    for _ in 1 2 3 4; do args+=(-o /dev/null "$base/__down?bytes=$share"); done
  else
    fmt='%{size_upload} %{time_pretransfer} %{time_total}\n'
    for _ in 1 2 3 4; do args+=(-o /dev/null -X POST -H "Content-Type: application/octet-stream" -T "$WORK/up-$share" "$base/__up"); done
  fi
  out=$(${ns:+ip netns exec "$ns"} curl "${args[@]}" -w "$fmt")
  echo "$out" | awk '{b+=$1; if (NR==1||$2<s) s=$2; if ($3>e) e=$3} END {printf "%.3f %d\n", b*8/((e-s)*1e6), b}'
}

ours_rate() {  # down|up BASE BUDGET [netns]
  local dir=$1 base=$2 budget=$3 ns=${4:-}
  ${ns:+ip netns exec "$ns"} "$BENCH" --direction "$dir" --down "$base/__down" --up "$base/__up" \
    --ca "$WORK/cert.pem" --budget "$budget" | awk '{printf "%s %s %s\n", $1, $2, $3}'
}

median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else printf "%.3f\n", (a[NR/2]+a[NR/2+1])/2}'; }

prepare() {  # BUDGET: blobs for the download share and the upload share
  local share=$(( $1 / 4 )) upshare=$(( $1 / 2 / 4 ))
  truncate -s "$share" "$WORK/www/blobs/$share"
  truncate -s "$upshare" "$WORK/up-$upshare"
}

compare() {  # LABEL BASE BUDGET NETNS
  local label=$1 base=$2 budget=$3 ns=${4:-}
  local share=$(( budget / 4 )) upshare=$(( budget / 2 / 4 ))
  : > "$WORK/$label.down.ours"; : > "$WORK/$label.down.curl"; : > "$WORK/$label.up.ours"; : > "$WORK/$label.up.curl"
  for r in $(seq "$ROUNDS"); do
    # Alternate who goes first, so neither always gets the warmer machine.
    local order="ours curl"; [ $((r % 2)) = 0 ] && order="curl ours"
    for who in $order; do
      if [ "$who" = ours ]; then
        d=$(ours_rate down "$base" "$budget" "$ns"); u=$(ours_rate up "$base" $((budget / 2)) "$ns")
      else
        d=$(curl_rate down "$base" "$share" "$ns"); u=$(curl_rate up "$base" "$upshare" "$ns")
      fi
      echo "$d" | cut -d' ' -f1 >> "$WORK/$label.down.$who"
      echo "$u" | cut -d' ' -f1 >> "$WORK/$label.up.$who"
      printf '  %-9s round %d %-4s  down %10s Mbit/s (%s bytes)   up %10s Mbit/s (%s bytes)%s\n' "$label" "$r" "$who" \
        "$(echo "$d" | cut -d' ' -f1)" "$(echo "$d" | cut -d' ' -f2)" \
        "$(echo "$u" | cut -d' ' -f1)" "$(echo "$u" | cut -d' ' -f2)" \
        "$([ "$who" = ours ] && echo "   peak RSS $(echo "$d" | cut -d' ' -f3)/$(echo "$u" | cut -d' ' -f3) KiB")"
    done
  done
}

verdict() { awk -v a="$1" -v b="$2" -v op="$3" 'BEGIN { ok = (op == "ge") ? (a >= b) : (a <= b); print ok ? "PASS" : "FAIL" }'; }

status=0
echo "== loopback, https, budget ${LOOP_MB:-400} MB down / half up, $ROUNDS rounds"
LOOP_BUDGET=$(( ${LOOP_MB:-400} * 1048576 ))
prepare "$LOOP_BUDGET"
start_nginx 127.0.0.1
compare loopback https://127.0.0.1:8443 "$LOOP_BUDGET"
stop_nginx
for dir in down up; do
  o=$(median < "$WORK/loopback.$dir.ours"); c=$(median < "$WORK/loopback.$dir.curl")
  ratio=$(awk -v o="$o" -v c="$c" 'BEGIN { printf "%.3f", o / c }')
  v=$(verdict "$ratio" 0.90 ge); [ "$v" = PASS ] || status=1
  printf 'loopback %-4s median: ours %s Mbit/s, curl %s Mbit/s, ratio %s (need >= 0.90) %s\n' "$dir" "$o" "$c" "$ratio" "$v"
done

if [ "$(id -u)" != 0 ]; then
  echo "== shaped link skipped: needs root"
  exit $status
fi
echo "== veth between two namespaces, tbf 100 Mbit/s each way, budget 80 MB down / 40 MB up"
ip netns add "$NS_SRV"; ip netns add "$NS_CLI"
ip link add spbS type veth peer name spbC
ip link set spbS netns "$NS_SRV"; ip link set spbC netns "$NS_CLI"
ip -n "$NS_SRV" addr add 10.88.0.1/24 dev spbS; ip -n "$NS_CLI" addr add 10.88.0.2/24 dev spbC
for ns in "$NS_SRV" "$NS_CLI"; do ip -n "$ns" link set lo up; done
ip -n "$NS_SRV" link set spbS up; ip -n "$NS_CLI" link set spbC up
ip netns exec "$NS_SRV" tc qdisc add dev spbS root tbf rate 100mbit burst 32kb latency 50ms
ip netns exec "$NS_CLI" tc qdisc add dev spbC root tbf rate 100mbit burst 32kb latency 50ms
SHAPED_BUDGET=$((80 * 1048576))
prepare "$SHAPED_BUDGET"
start_nginx 10.88.0.1 "$NS_SRV"
compare shaped https://10.88.0.1:8443 "$SHAPED_BUDGET" "$NS_CLI"
stop_nginx
for dir in down up; do
  o=$(median < "$WORK/shaped.$dir.ours"); c=$(median < "$WORK/shaped.$dir.curl")
  dev=$(awk -v o="$o" 'BEGIN { d = (o - 100) / 100; if (d < 0) d = -d; printf "%.3f", d }')
  v=$(verdict "$dev" 0.05 le); [ "$v" = PASS ] || status=1
  printf 'shaped   %-4s median: ours %s Mbit/s, curl %s Mbit/s, shaped 100 Mbit/s, off by %s (need <= 0.05) %s\n' "$dir" "$o" "$c" "$dev" "$v"
done

# Slow uploads, where the time limit cuts the test: the rate must be what reached the
# server, not what sat in the send queue when the limit passed. The budget is far more
# than the link carries in the limit, so every run is cut; the reference is the rate tbf
# lets through.
for rate in 2 10; do
  ip netns exec "$NS_CLI" tc qdisc replace dev spbC root tbf rate "${rate}mbit" burst 16kb latency 200ms
  budget=$((rate * 1048576 * 4))
  prepare "$budget"
  start_nginx 10.88.0.1 "$NS_SRV"
  : > "$WORK/slow.$rate"
  for _ in 1 2 3; do
    ours_rate up https://10.88.0.1:8443 "$budget" "$NS_CLI" | cut -d' ' -f1 >> "$WORK/slow.$rate"
  done
  stop_nginx
  o=$(median < "$WORK/slow.$rate")
  dev=$(awk -v o="$o" -v r="$rate" 'BEGIN { d = (o - r) / r; if (d < 0) d = -d; printf "%.3f", d }')
  v=$(verdict "$dev" 0.05 le); [ "$v" = PASS ] || status=1
  printf 'shaped   up   median: ours %s Mbit/s, shaped %s Mbit/s (cut by the time limit), off by %s (need <= 0.05) %s\n' "$o" "$rate" "$dev" "$v"
done
exit $status
