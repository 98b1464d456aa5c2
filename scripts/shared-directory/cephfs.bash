# The cephfs engine for scripts/with-shared-directory: a single-node Ceph cluster of its own (one
# monitor, one manager, one OSD on a file-backed BlueStore device, one MDS), reached on
# 127.0.0.1 only without authentication, and its file system mounted twice with ceph-fuse.
# Sourced; uses the helpers and variables of scripts/with-shared-directory.

# A lost server: the only MDS, which every metadata operation waits for while it is down. No lost
# client: a ceph-fuse killed keeps its capabilities on the MDS until its session times out (a
# minute), and the other mount's copies wait that long. No bricks: the OSD keeps the files as
# objects, not as a directory tree.
engine_faults() { echo server; }
engine_bricks() { :; }

ceph_cli() { timeout "$deadline_seconds" ceph --conf "$work/ceph.conf" "$@"; }

# A TCP port on 127.0.0.1 for the monitor that was free a moment ago, so that clusters beside
# each other never meet. Another process may take it before the monitor binds it: the monitor
# then stops, and start_monitor tries again with another port.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

ceph_write_conf() {
  local port=$1
  cat >"$work/ceph.conf" <<EOF
[global]
fsid = $(cat /proc/sys/kernel/random/uuid)
mon host = v2:127.0.0.1:$port
public addr = 127.0.0.1
ms bind ipv6 = false
# A cluster for tests on one machine: no keys, one copy of every object.
auth cluster required = none
auth service required = none
auth client required = none
osd pool default size = 1
osd pool default min size = 1
mon allow pool size one = true
osd pool default pg autoscale mode = off
osd crush chooseleaf type = 0
# Everything under the temporary directory, nothing under /var or /etc.
run dir = $work/run
admin socket = $work/run/\$name.asok
log file = $work/\$name.log
mon data = $work/data/\$name
mgr data = $work/data/\$name
osd data = $work/data/\$name
mds data = $work/data/\$name
# The root file system may be nearly full on a test machine; its free space is not what is tested.
mon data avail warn = 1
mon data avail crit = 0
osd objectstore = bluestore
bluestore block create = true
# The OSD's device, a sparse file that takes space only as it is written. 2 GiB filled after
# about six minutes of load (RocksDB's write-ahead logs and tables grow with every metadata
# update until compaction) and the OSD aborted, holding every request of the mounts; 16 GiB
# leaves room far beyond what the test command and the load check write, and the watch of
# scripts/with-shared-directory fails the tests at once, with the reason, should it fill.
bluestore block size = 17179869184
bluestore block preallocate file = false
osd memory target = 536870912
bluestore cache autotune = false
bluestore cache size = 134217728
# With early replies the MDS answers a create before its journal holds it, and the name stays
# held against other clients until the next journal flush (every 5 s): a lock handed over
# across mounts then waits for seconds. Replying once the journal holds it, it takes
# milliseconds.
mds early reply = false
EOF
}

# Starts a Ceph daemon in the foreground, in a session of its own, and registers its pid.
ceph_daemon() {
  local name=$1
  shift
  setsid "$@" --conf "$work/ceph.conf" -f </dev/null >>"$work/$name.out" 2>&1 &
  register "$name" $!
}

mds_active() { [[ $(ceph_cli mds stat) == *up:active* ]]; }

# The monitor, on a port found free; when it cannot bind that port (taken in the meantime) it
# ends, and it is made afresh on another one.
start_monitor() {
  local attempt port pid give_up
  for attempt in 1 2 3 4 5; do
    port=$(free_port)
    ceph_write_conf "$port"
    say "starting a Ceph cluster with its monitor on 127.0.0.1:$port"
    rm -rf "$work/data/mon.a" "$work/monmap"
    mkdir -p "$work/data/mon.a"
    monmaptool --create --addv a "[v2:127.0.0.1:$port]" --fsid "$(sed -n 's/^fsid = //p' "$work/ceph.conf")" \
      "$work/monmap" >/dev/null
    ceph-mon --conf "$work/ceph.conf" --mkfs -i a --monmap "$work/monmap" >/dev/null 2>&1 ||
      { say "the monitor's store could not be made"; exit 1; }
    ceph_daemon mon ceph-mon -i a
    pid=$(registered_pid mon)
    give_up=$((SECONDS + deadline_seconds))
    # Asked only while it runs: whatever else holds the port is never taken for it.
    while running "$pid"; do
      timeout 30 ceph --conf "$work/ceph.conf" mon stat >/dev/null 2>&1 && return 0
      ((SECONDS < give_up)) || { say "the monitor does not answer"; exit 1; }
      sleep 0.2
    done
    wait "$pid" 2>/dev/null || true
    grep -qi -e 'unable to bind' -e 'address already in use' "$work/mon.a.log" "$work/mon.out" 2>/dev/null ||
      { say "the monitor ended at its start"; exit 1; }
    say "port $port was taken before the monitor bound it; another port"
  done
  say "the monitor found no free port"
  exit 1
}

engine_up() {
  local uuid
  mkdir -p "$work/run" "$work/data/mgr.x" "$work/data/osd.0" "$work/data/mds.a"
  start_monitor
  ceph_daemon mgr ceph-mgr -i x
  uuid=$(cat /proc/sys/kernel/random/uuid)
  ceph_cli osd new "$uuid" >/dev/null
  ceph-osd --conf "$work/ceph.conf" -i 0 --mkfs --osd-uuid "$uuid" >>"$work/osd.out" 2>&1 ||
    { say "the OSD's store could not be made"; exit 1; }
  ceph_daemon osd ceph-osd -i 0
  osd_up() { [[ $(ceph_cli osd stat) == *'1 up'* ]]; }
  poll osd_up || { say "the OSD did not come up"; exit 1; }
  ceph_cli osd pool create launch-limiter-metadata 8 >>"$work/setup.out" 2>&1
  ceph_cli osd pool create launch-limiter-data 8 >>"$work/setup.out" 2>&1
  ceph_cli fs new launch-limiter launch-limiter-metadata launch-limiter-data >>"$work/setup.out" 2>&1
  ceph_daemon mds ceph-mds -i a
  poll mds_active || { say "the MDS did not become active"; exit 1; }
  fs_created=yes
}

# No client option is needed: the MDS keeps the clients' caches coherent. Options given (or in
# LAUNCH_LIMITER_SHARED_CLIENT_OPTIONS) are passed to ceph-fuse.
engine_former_options() { :; }
client_start() {
  local index=$1 mount=${mounts[$1]} options=()
  shift
  read -ra options <<<"${LAUNCH_LIMITER_SHARED_CLIENT_OPTIONS:-}"
  (($# == 0)) || options=("$@")
  mkdir -p "$mount"
  setsid ceph-fuse --conf "$work/ceph.conf" --client_fs launch-limiter "${options[@]}" -f "$mount" \
    </dev/null >>"$work/client-$index.out" 2>&1 &
  register "client-$index" $!
}

# One MDS and no standby: stopped, every metadata operation through both mounts waits until it
# is back; the data stay on the OSD. The monitor is told at once that it failed, rather than
# after its beacons have been missed for a while.
server_stop() {
  local pid
  pid=$(registered_pid mds)
  end_process "$pid" "$work/ceph.conf" KILL
  poll process_gone "$pid" || { say "MDS process $pid is still there"; return 1; }
  mds_failed() { ceph_cli mds fail a >/dev/null && ! mds_active; }
  poll mds_failed || { say "the monitor still has the MDS active"; return 1; }
}
# Started again, and again should it end before it is active.
server_start() {
  ceph_daemon mds ceph-mds -i a
  mds_back() {
    running "$(registered_pid mds)" || ceph_daemon mds ceph-mds -i a
    mds_active
  }
  poll mds_back || { say "the MDS did not become active again"; return 1; }
}
server_settled() { poll mds_active; }

# In stages, or a ceph-fuse hangs: the mounts while the MDS still answers, then the file system
# failed so that the MDS lets go of it, the MDS, the OSD and the manager, the monitor last.
engine_down() {
  unmount_all
  end_process "$(registered_pid client-0)" "${mounts[0]}"
  end_process "$(registered_pid client-1)" "${mounts[1]}"
  if [[ -n ${fs_created:-} ]]; then ceph_cli fs fail launch-limiter >/dev/null 2>&1; fi
  end_process "$(registered_pid mds)" "$work/ceph.conf"
  end_process "$(registered_pid osd)" "$work/ceph.conf"
  end_process "$(registered_pid mgr)" "$work/ceph.conf"
  end_process "$(registered_pid mon)" "$work/ceph.conf"
}
