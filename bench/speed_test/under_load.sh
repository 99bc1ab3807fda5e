#!/usr/bin/env bash
# The speed test's latency under load against ping in the same run. Two namespaces joined
# by a veth pair; what arrives on each side goes through an ifb device shaped with tbf to
# 20 Mbit/s (the bottleneck sits behind the link, as in a modem), Reno on both sides. For
# a short queue (latency 5ms) and a long one (latency 400ms), ROUNDS rounds of:
#   ours: the whole speed test (4 s per direction) with its probes aimed at the server;
#   reference: ping every 200 ms for as long, started with curl's four parallel
#   downloads of the same shares, less the median of five idle pings.
# Prints every round, then the medians of the download's added latency, ours against the
# reference, and PASS/FAIL: within 10 % of the reference on the long queue, within 5 ms
# on the short one.
#
#   /work/shared/offline-run bench/speed_test/under_load.sh BUILD_DIR [ROUNDS]
. "$(dirname "$0")/common.sh" under_load.sh 3 ulb "$@"
if [ "$(id -u)" != 0 ]; then
  echo "under_load.sh: needs root for the namespaces" >&2
  exit 2
fi

SRV=10.89.0.1
PORT=18090
BUDGET=$((16 * 1048576))
SHARE=$((BUDGET / 4))
LIMIT_S=4

ip netns add "$NS_SRV"; ip netns add "$NS_CLI"
ip link add ulbS type veth peer name ulbC
ip link set ulbS netns "$NS_SRV"; ip link set ulbC netns "$NS_CLI"
ip -n "$NS_SRV" addr add "$SRV/24" dev ulbS; ip -n "$NS_CLI" addr add 10.89.0.2/24 dev ulbC
for ns in "$NS_SRV" "$NS_CLI"; do ip -n "$ns" link set lo up; done
ip -n "$NS_SRV" link set ulbS up; ip -n "$NS_CLI" link set ulbC up
for pair in "$NS_SRV:ulbS" "$NS_CLI:ulbC"; do
  ns=${pair%%:*}; dev=${pair#*:}
  ip netns exec "$ns" sysctl -qw net.ipv4.tcp_congestion_control=reno
  ip -n "$ns" link add ifbq type ifb
  ip -n "$ns" link set ifbq up
  ip netns exec "$ns" tc qdisc add dev "$dev" handle ffff: ingress
  ip netns exec "$ns" tc filter add dev "$dev" parent ffff: protocol all u32 match u32 0 0 \
    action mirred egress redirect dev ifbq
done

mkdir -p "$WORK/www/blobs" "$WORK/tmp"
truncate -s "$SHARE" "$WORK/www/blobs/$SHARE"
cat > "$WORK/nginx.conf" <<EOF
master_process off;
daemon off;
user root root;
pid $WORK/nginx.pid;
error_log $WORK/error.log crit;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $WORK/tmp/body; proxy_temp_path $WORK/tmp/proxy;
  fastcgi_temp_path $WORK/tmp/fcgi; uwsgi_temp_path $WORK/tmp/uwsgi; scgi_temp_path $WORK/tmp/scgi;
  sendfile on;
  server {
    listen $SRV:$PORT;
    root $WORK/www;
    location = /__down { rewrite ^ /blobs/\$arg_bytes last; }
    location /blobs/ { internal; default_type application/octet-stream; }
    location = /__up { client_max_body_size 0; return 200 "ok"; }
  }
}
EOF
ip netns exec "$NS_SRV" nginx -c "$WORK/nginx.conf" -p "$WORK/" & NGINX_PID=$!
for _ in $(seq 50); do
  if ip netns exec "$NS_CLI" bash -c "exec 3<>/dev/tcp/$SRV/$PORT" 2>/dev/null; then break; fi
  sleep 0.1
done

ping_times() {  # COUNT: the round trips, one a line
  ip netns exec "$NS_CLI" ping -n -i 0.2 -W 3 -c "$1" "$SRV" | sed -n 's/.*time=\([0-9.]*\) ms.*/\1/p'
}
reference() {  # the added latency ping sees while curl downloads
  local idle loaded curl_pid
  idle=$(ping_times 5 | median)
  ip netns exec "$NS_CLI" curl -s --no-progress-meter -Z --parallel-immediate --max-time "$LIMIT_S" \
    -o /dev/null "http://$SRV:$PORT/__down?bytes=$SHARE" -o /dev/null "http://$SRV:$PORT/__down?bytes=$SHARE" \
    -o /dev/null "http://$SRV:$PORT/__down?bytes=$SHARE" -o /dev/null "http://$SRV:$PORT/__down?bytes=$SHARE" &
  curl_pid=$!
  loaded=$(ping_times $((LIMIT_S * 5)) | median)
  kill "$curl_pid" 2>/dev/null || true; wait "$curl_pid" 2>/dev/null || true
  awk -v l="$loaded" -v i="$idle" 'BEGIN { printf "%.2f\n", l - i }'
}

status=0
for queue in 5ms 400ms; do
  for dev in "$NS_SRV" "$NS_CLI"; do
    ip netns exec "$dev" tc qdisc replace dev ifbq root tbf rate 20mbit burst 32kb latency "$queue"
  done
  echo "== 20 Mbit/s, tbf latency $queue, $ROUNDS rounds (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  : > "$WORK/$queue.ours"; : > "$WORK/$queue.ref"
  for r in $(seq "$ROUNDS"); do
    out=$(ip netns exec "$NS_CLI" "$BENCH" --down "http://$SRV:$PORT/__down" --up "http://$SRV:$PORT/__up" \
      --budget "$BUDGET" --time-limit "$LIMIT_S" --latency-target "$SRV:$PORT" || true)
    ref=$(reference)
    echo "$out" | cut -d' ' -f3 >> "$WORK/$queue.ours"
    echo "$ref" >> "$WORK/$queue.ref"
    printf '  round %d  ours: idle %s ms, download %s ms (+%s), upload %s ms (+%s), grade %s, %s RPM, %s/%s answers, stream rtt %s ms;  ping during curl +%s ms\n' \
      "$r" $(echo "$out" | cut -d' ' -f1-10) "$ref"
  done
  o=$(median < "$WORK/$queue.ours"); c=$(median < "$WORK/$queue.ref")
  if [ "$queue" = 5ms ]; then
    v=$(awk -v o="$o" -v c="$c" 'BEGIN { d = o - c; if (d < 0) d = -d; print (d <= 5) ? "PASS" : "FAIL" }')
    need="within 5 ms"
  else
    v=$(awk -v o="$o" -v c="$c" 'BEGIN { d = (o - c) / c; if (d < 0) d = -d; print (d <= 0.10) ? "PASS" : "FAIL" }')
    need="within 10 %"
  fi
  [ "$v" = PASS ] || status=1
  printf 'latency %-5s download added, median: ours %s ms, ping during curl %s ms (need %s) %s\n' "$queue" "$o" "$c" "$need" "$v"
done
exit $status
