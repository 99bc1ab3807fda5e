#!/usr/bin/env bash
# Speed-test throughput against curl, both talking to the same nginx with the same bytes
# (four parallel streams of a quarter of the budget each), runs alternating:
#   1. loopback, https: our download and upload must reach at least 90% of curl's rate;
#   2. a veth link between two namespaces shaped to 100 Mbit/s with tbf (both ways):
#      our rate must be within 5% of the shaped rate and of curl's;
#   3. the same link shaped to 2 and 10 Mbit/s in the upload direction only: our upload,
#      cut by its time limit, within 5% of the shaped rate and of curl -T;
#   4. loopback, a server that stops reading after 2 MiB per stream: the upload ends
#      within its time limit plus the grace, its rate is what the server's side took in
#      (read plus held unread), and no connection of ours is left 1 s later.
# Prints every run, then the medians, the ratios and PASS/FAIL per figure.
#
#   /work/shared/offline-run bench/speed_test/run.sh BUILD_DIR [ROUNDS]
#
# BUILD_DIR holds speed_bench (a Release build measures what users get). Needs root for
# the namespaces; without root the shaped part is skipped.
. "$(dirname "$0")/common.sh" run.sh 5 spb "$@"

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
    # The answer comes once the whole body is in: a "return" would answer at the head,
    # and curl would time its upload by what it handed to its socket, not what arrived.
    # Held in memory (a stream's share of the default 200 MB upload fits): written to temporary
    # files, the bodies made the loopback figures a measure of the disk.
    location = /__up {
      client_max_body_size 0;
      client_body_buffer_size 64m;
      proxy_pass http://127.0.0.1:18099/ok;
      proxy_pass_request_body off;
      proxy_set_header Content-Length "";
    }
  }
  server {
    listen 127.0.0.1:18099;
    location = /ok { return 200 "ok"; }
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

ours_rate() {  # down|up BASE BUDGET [netns [TIME_LIMIT_S]]
  local dir=$1 base=$2 budget=$3 ns=${4:-} limit=${5:-10}
  ${ns:+ip netns exec "$ns"} "$BENCH" --direction "$dir" --down "$base/__down" --up "$base/__up" \
    --ca "$WORK/cert.pem" --budget "$budget" --time-limit "$limit" | awk '{printf "%s %s %s\n", $1, $2, $3}' || true
}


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

# A server that stops reading after STALL bytes per stream, on loopback over plain http.
# Our rate times its span is what we counted as acknowledged; the server's side says what
# it took in: read, plus held unread in its kernel buffer.
stalled() {
  local limit=5 grace=1 port=18081 stall=$((2 * 1048576))
  echo "== loopback, server stops reading after 2 MiB per stream, time limit ${limit} s + ${grace} s grace (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  python3 "$(dirname "$0")/stall_server.py" 127.0.0.1 "$port" "$stall" "$WORK/stall.report" & local srv=$!
  # Waits for the listener without connecting to it: every connection to the port
  # afterwards is the program's.
  for _ in $(seq 50); do
    [ -n "$(ss -ltnH "sport = :$port")" ] && break
    sleep 0.1
  done
  local t0 t1 out
  t0=$(date +%s.%N)
  out=$("$BENCH" --direction up --down "http://127.0.0.1:$port/__down" --up "http://127.0.0.1:$port/__up" \
    --budget $((800 * 1048576)) --time-limit "$limit" || true)
  t1=$(date +%s.%N)
  sleep 1
  local left
  left=$(ss -tanH "dport = :$port" | wc -l)
  kill -TERM "$srv"; wait "$srv" 2>/dev/null || true
  local rate took server ours cut
  rate=$(echo "$out" | cut -d' ' -f1)
  ours=$(echo "$out" | cut -d' ' -f4)
  cut=$(echo "$out" | cut -d' ' -f5)
  took=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
  # The server's count at the moment our measurement was taken: its window keeps
  # opening a little after it stopped reading, so its final count is larger.
  server=$(awk -v t="$cut" '$1 <= t { s = $2 } END { print s + 0 }' "$WORK/stall.report")
  local dev
  dev=$(awk -v o="$ours" -v s="$server" 'BEGIN { d = (s > 0) ? (o - s) / s : 1; if (d < 0) d = -d; printf "%.3f", d }')
  local vt vd vl
  vt=$(verdict "$took" "$(awk -v l="$limit" -v g="$grace" 'BEGIN { print l + g + 0.5 }')" le); [ "$vt" = PASS ] || status=1
  vd=$(verdict "$dev" 0.05 le); [ "$vd" = PASS ] || status=1
  vl=$(verdict "$left" 0 le); [ "$vl" = PASS ] || status=1
  printf 'stalled  up   ended after %s s (limit %s s + grace %s s, need <= %s s) %s\n' "$took" "$limit" "$grace" \
    "$(awk -v l="$limit" -v g="$grace" 'BEGIN { print l + g + 0.5 }')" "$vt"
  ss -tanH "dport = :$port" | sed 's/^/  left: /'
  printf 'stalled  up   rate %s Mbit/s = %s bytes acknowledged by the cut; server had taken in %s bytes by then (read + unread), off by %s (need <= 0.05) %s\n' \
    "$rate" "$ours" "$server" "$dev" "$vd"
  printf 'stalled  up   connections of ours 1 s after the test: %s (need 0) %s\n' "$left" "$vl"
}

status=0
if [ "${ONLY_STALLED:-}" = 1 ]; then stalled; exit $status; fi
echo "== loopback, https, budget ${LOOP_MB:-400} MB down / half up, $ROUNDS rounds (load average $(cut -d' ' -f1-3 /proc/loadavg))"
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
  stalled
  exit $status
fi
echo "== veth between two namespaces, tbf 100 Mbit/s each way, budget 80 MB down / 40 MB up (load average $(cut -d' ' -f1-3 /proc/loadavg))"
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
  devc=$(awk -v o="$o" -v c="$c" 'BEGIN { d = (o - c) / c; if (d < 0) d = -d; printf "%.3f", d }')
  v=$(verdict "$dev" 0.05 le); [ "$v" = PASS ] || status=1
  vc=$(verdict "$devc" 0.05 le); [ "$vc" = PASS ] || status=1
  printf 'shaped   %-4s median: ours %s Mbit/s, curl %s Mbit/s, shaped 100 Mbit/s, off by %s %s, off curl by %s %s (need <= 0.05)\n' \
    "$dir" "$o" "$c" "$dev" "$v" "$devc" "$vc"
done

# Slow uploads, where the time limit cuts the test: the rate must be what reached the
# server, not what sat in the send queue when the limit passed. Our budget is far more
# than the link carries in the limit, so every run is cut; curl -T sends four shares
# that take about as long and completes them.
SLOW_S=${SLOW_S:-6}
for rate in 2 10; do
  ip netns exec "$NS_CLI" tc qdisc replace dev spbC root tbf rate "${rate}mbit" burst 16kb latency 200ms
  echo "== the same link, tbf ${rate} Mbit/s in the upload direction, cut at ${SLOW_S} s (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  budget=$((rate * 1048576 * 4))
  upshare=$((rate * 1000000 * SLOW_S / 8 / 4))
  truncate -s "$upshare" "$WORK/up-$upshare"
  start_nginx 10.88.0.1 "$NS_SRV"
  : > "$WORK/slow.$rate.ours"; : > "$WORK/slow.$rate.curl"
  for r in $(seq 3); do
    order="ours curl"; [ $((r % 2)) = 0 ] && order="curl ours"
    for who in $order; do
      if [ "$who" = ours ]; then
        u=$(ours_rate up https://10.88.0.1:8443 "$budget" "$NS_CLI" "$SLOW_S")
      else
        u=$(curl_rate up https://10.88.0.1:8443 "$upshare" "$NS_CLI")
      fi
      echo "$u" | cut -d' ' -f1 >> "$WORK/slow.$rate.$who"
      printf '  slow%-5s round %d %-4s  up %10s Mbit/s (%s bytes)\n' "$rate" "$r" "$who" \
        "$(echo "$u" | cut -d' ' -f1)" "$(echo "$u" | cut -d' ' -f2)"
    done
  done
  stop_nginx
  o=$(median < "$WORK/slow.$rate.ours"); c=$(median < "$WORK/slow.$rate.curl")
  dev=$(awk -v o="$o" -v r="$rate" 'BEGIN { d = (o - r) / r; if (d < 0) d = -d; printf "%.3f", d }')
  devc=$(awk -v o="$o" -v c="$c" 'BEGIN { d = (o - c) / c; if (d < 0) d = -d; printf "%.3f", d }')
  v=$(verdict "$dev" 0.05 le); [ "$v" = PASS ] || status=1
  vc=$(verdict "$devc" 0.05 le); [ "$vc" = PASS ] || status=1
  printf 'shaped   up   median: ours %s Mbit/s (cut at %s s), curl -T %s Mbit/s, shaped %s Mbit/s, off by %s %s, off curl by %s %s (need <= 0.05)\n' \
    "$o" "$SLOW_S" "$c" "$rate" "$dev" "$v" "$devc" "$vc"
done
ip netns del "$NS_SRV"; ip netns del "$NS_CLI"

stalled
exit $status
