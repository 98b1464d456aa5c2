# The glusterfs and glusterfs-replica engines for scripts/with-shared-directory: a fresh volume
# of one brick, or of three bricks replicating each other, on this machine, mounted twice with
# the FUSE client. Sourced; uses the helpers and variables of scripts/with-shared-directory.

gluster_cli() { timeout "$deadline_seconds" gluster --mode=script "$@"; }

brick_count() { [[ $engine == glusterfs-replica ]] && echo 3 || echo 1; }
brick_path() { echo "$work/brick-$1"; }

# The faults each form can take. One brick: only a lost client, since the volume dies with its
# only brick. Three replicas: a lost server too, one of the bricks, while the other two carry
# the volume on.
engine_faults() { [[ $engine == glusterfs-replica ]] && echo "server client" || echo client; }
engine_bricks() {
  local index
  for ((index = 1; index <= $(brick_count); index++)); do brick_path "$index"; done
}

# glusterd refuses "localhost" for a brick: this host's own name, or its address when the name
# does not resolve.
gluster_host() {
  local host
  host=$(hostname)
  getent hosts "$host" >/dev/null || host=$(hostname -I | cut -d' ' -f1)
  echo "$host"
}

# The pid of the brick process serving brick `index`; empty while it is down.
brick_pid_of() {
  gluster_cli volume status "$volume" --xml |
    awk -v path="$(brick_path "$1")" '
      /<path>/ { gsub(/.*<path>|<\/path>.*/, ""); here = ($0 == path) }
      /<status>/ { gsub(/.*<status>|<\/status>.*/, ""); up = $0 }
      /<pid>/ && here { gsub(/.*<pid>|<\/pid>.*/, ""); if (up == 1 && $0 > 0) print; here = 0 }'
}
bricks_online() {
  local index
  for ((index = 1; index <= $(brick_count); index++)); do
    [[ -n $(brick_pid_of "$index") ]] || return 1
  done
}
register_bricks() {
  local index
  for ((index = 1; index <= $(brick_count); index++)); do
    register "brick-$index" "$(brick_pid_of "$index")"
  done
}

engine_up() {
  local host bricks=() index
  # glusterd keeps its state in /var/lib/glusterd; a machine that never ran it may lack the
  # directories it expects.
  mkdir -p /var/lib/glusterd /var/log/glusterfs /var/run/gluster
  if gluster_cli volume list >/dev/null 2>&1; then
    say "using the running glusterd"
  else
    say "starting glusterd"
    # In a session of its own, so that an interrupt from the terminal leaves it to the
    # teardown, which still needs it to stop the volume.
    setsid glusterd --no-daemon --log-file="$work/glusterd.log" </dev/null >/dev/null 2>&1 &
    register glusterd $!
    poll gluster_cli volume list || { say "glusterd does not answer"; exit 1; }
  fi

  host=$(gluster_host)
  for ((index = 1; index <= $(brick_count); index++)); do
    mkdir -p "$(brick_path "$index")"
    bricks+=("$host:$(brick_path "$index")")
  done
  say "creating volume $volume on ${bricks[*]}"
  local layout=()
  [[ $engine == glusterfs-replica ]] && layout=(replica 3)
  # `force`: the bricks lie on the root file system, and replicas on one host, both of which
  # glusterd otherwise refuses.
  gluster_cli volume create "$volume" "${layout[@]}" "${bricks[@]}" force >/dev/null
  echo yes >"$work/volume-created"
  # The client's open-behind translator reports an open as done before the brick has seen it;
  # a file deleted and created anew through another mount then fails at its first read with
  # ESTALE ("cur.dat" removed to start counting afresh stops the next copy on another host with
  # runtime error 116). Opening at once keeps that case working.
  gluster_cli volume set "$volume" performance.open-behind off >/dev/null
  # The client's metadata cache keeps what a lookup found for a second; a file deleted and
  # created anew through another mount is then still the old, gone file here, and every open of
  # it fails with ESTALE until the second is over.
  gluster_cli volume set "$volume" performance.stat-prefetch off >/dev/null
  # The client's data caches serve a small file's old text after another mount rewrote it in
  # place (same length, within the same second): a copy would read a stale count. Each open must
  # read what the last close through any mount left.
  local cache
  for cache in quick-read io-cache read-ahead; do
    gluster_cli volume set "$volume" "performance.$cache" off >/dev/null
  done
  gluster_cli volume start "$volume" >/dev/null
  poll bricks_online || { say "the bricks did not come online"; exit 1; }
  register_bricks
}

# The FUSE client's options, each for a fault it prevents:
#   --fopen-keep-cache=off  the kernel drops its cached pages of a file at every open, so that a
#       count rewritten through the other mount is read afresh (close-to-open consistency);
#   --attribute-timeout=0 --entry-timeout=0  the kernel asks the brick for a file's size at an
#       open once either the file's attributes or its name's entry have expired; with both kept
#       for the default second, a count grown by two bytes through the other mount ("1" to
#       "-10") is read at its old size ("-1") and units are lost for good. Either alone at 0 was
#       seen to keep the count whole; both are given, so that neither rests on the other (an
#       exclusive create, a lock's take, looks its name up afresh whatever the entry timeout);
#   --negative-timeout=0    (the default) a name found missing is never taken as missing
#       afterwards: a "cur.dat" made anew through the other mount would otherwise be made again
#       here from the limit.
# LAUNCH_LIMITER_SHARED_CLIENT_OPTIONS, when set, replaces them (to show what one prevents).
gluster_client_options=(--fopen-keep-cache=off --attribute-timeout=0 --entry-timeout=0
  --negative-timeout=0)
if [[ -n ${LAUNCH_LIMITER_SHARED_CLIENT_OPTIONS+set} ]]; then
  read -ra gluster_client_options <<<"$LAUNCH_LIMITER_SHARED_CLIENT_OPTIONS"
fi
# What the documents gave before: the attribute and entry timeouts at their defaults.
engine_former_options() { echo --fopen-keep-cache=off; }

# Mount N with the options above, or with those given.
client_start() {
  local index=$1 mount=${mounts[$1]} options=("${gluster_client_options[@]}")
  shift
  (($# == 0)) || options=("$@")
  mkdir -p "$mount"
  setsid glusterfs --no-daemon "${options[@]}" --volfile-server="$(gluster_host)" \
    --volfile-id="$volume" --log-file="$work/client-$index.log" "$mount" \
    </dev/null >/dev/null 2>&1 &
  register "client-$index" $!
}

# A brick of the replicated volume dies at once, as its server would; the other two carry the
# volume on. Started again, it is brought up to date by the self-heal daemon.
#
# glusterd takes a start for one of a running brick, and does nothing, as long as the pid in the
# brick's pid file names a process; a killed brick stays a zombie until process 1 reaps it, which
# may take seconds on some machines. So the brick counts as gone only once its process is gone
# and glusterd has seen it go, and the start is repeated until every brick is online.
server_stop() {
  local pid waited
  pid=$(registered_pid brick-1)
  [[ -n $pid ]] || { say "no brick registered to stop"; return 1; }
  end_process "$pid" "$volume" KILL
  waited=${EPOCHREALTIME/./}
  poll process_gone "$pid" || { say "brick process $pid is still there after ${deadline_seconds} s"; return 1; }
  waited=$(((${EPOCHREALTIME/./} - waited) / 100000))  # tenths of a second
  if ((waited >= 10)); then
    say "brick process $pid was reaped only $((waited / 10)).$((waited % 10)) s after it was killed"
  fi
  brick_down() { [[ -z $(brick_pid_of 1) ]]; }
  poll brick_down || { say "glusterd still reports brick 1 online"; return 1; }
}
server_start() {
  started() {
    gluster_cli volume start "$volume" force >/dev/null 2>&1 || return 1
    # A few seconds for the brick to come up and sign in before the start is tried again.
    local give_up=$((SECONDS + 10))
    until bricks_online; do
      ((SECONDS < give_up)) || return 1
      sleep 0.5
    done
  }
  poll started || { say "the bricks did not come back online"; return 1; }
  register_bricks
}
# Every brick is up and no file awaits healing.
server_settled() {
  healed() {
    gluster_cli volume heal "$volume" >/dev/null 2>&1 || true
    local info
    info=$(gluster_cli volume heal "$volume" info) || return 1
    ! grep -q '^Number of entries: [1-9]' <<<"$info" && ! grep -q 'not connected' <<<"$info"
  }
  poll bricks_online && poll healed
}

engine_down() {
  local index
  unmount_all
  end_process "$(registered_pid client-0)" "${mounts[0]}"
  end_process "$(registered_pid client-1)" "${mounts[1]}"
  if [[ -f $work/volume-created ]]; then
    gluster_cli volume stop "$volume" force >/dev/null
    gluster_cli volume delete "$volume" >/dev/null
  fi
  # glusterd stops the bricks with the volume; this only catches one it left behind.
  for ((index = 1; index <= $(brick_count); index++)); do
    end_process "$(registered_pid "brick-$index")" "$volume"
  done
  local glusterd_pid
  glusterd_pid=$(registered_pid glusterd)
  if [[ -n $glusterd_pid ]]; then
    # Its hooks for the deleted volume run on in its children; let them finish first.
    poll bash -c "! pgrep -P $glusterd_pid"
    end_process "$glusterd_pid" "$work/glusterd.log"
  fi
  # The bricks' logs, named after the bricks' paths.
  for ((index = 1; index <= $(brick_count); index++)); do
    rm -f "/var/log/glusterfs/bricks/$(brick_path "$index" | cut -c2- | tr / -).log"
  done
}
