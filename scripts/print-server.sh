#!/usr/bin/env bash
# A private print server for the printing tests: cupsd with its own
# configuration, spool and unix socket inside the build tree, and one raw
# queue "PixoraTest" whose jobs stay in the spool as the PostScript the
# program's printer driver wrote. The machine's own printing setup is not
# touched: no system configuration is read or written, nothing listens on a
# network port.
#
#   print-server.sh --start TREE   start it (the socket is TREE/print-server/cups.sock)
#   print-server.sh --stop TREE    stop it
set -uo pipefail

Die() { printf 'print-server: %s\n' "$*" >&2; exit 1; }

[[ $# -eq 2 ]] || Die "usage: print-server.sh --start|--stop TREE"
TREE="$(cd "$2" && pwd)" || Die "no build tree $2"
DIR="$TREE/print-server"
PIDFILE="$DIR/cupsd.pid"

Stop() {
  if [[ -f "$PIDFILE" ]]; then
    local pid
    pid="$(cat "$PIDFILE")"
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid"
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -f "$PIDFILE"
  fi
}

case "$1" in
  --stop) Stop; exit 0 ;;
  --start) ;;
  *) Die "unknown mode $1" ;;
esac

CUPSD="$(command -v cupsd || echo /usr/sbin/cupsd)"
[[ -x "$CUPSD" ]] || Die "cupsd is not installed (scripts/setup-deps.sh installs cups-daemon)"

Stop
rm -rf "$DIR"
mkdir -p "$DIR"/{conf,spool,cache,state,log,tmp} || Die "cannot create $DIR"
cat > "$DIR/conf/cupsd.conf" <<CONF
Listen $DIR/cups.sock
Browsing No
WebInterface No
LogLevel warn
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$DIR/conf/cups-files.conf" <<CONF
ServerRoot $DIR/conf
RequestRoot $DIR/spool
CacheDir $DIR/cache
StateDir $DIR/state
TempDir $DIR/tmp
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
FileDevice Yes
SystemGroup root
CONF
cat > "$DIR/conf/printers.conf" <<CONF
<Printer PixoraTest>
Info Pixora test printer
DeviceURI file:///dev/null
State Idle
Accepting Yes
</Printer>
CONF

"$CUPSD" -f -c "$DIR/conf/cupsd.conf" -s "$DIR/conf/cups-files.conf" >"$DIR/log/cupsd.out" 2>&1 &
echo $! > "$PIDFILE"
for _ in $(seq 100); do
  [[ -S "$DIR/cups.sock" ]] && exit 0
  kill -0 "$(cat "$PIDFILE")" 2>/dev/null || break
  sleep 0.1
done
cat "$DIR/log/cupsd.out" "$DIR/log/error_log" >&2 2>/dev/null
Die "cupsd did not start"
