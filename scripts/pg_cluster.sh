#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the service tests and benchmarks, loopback only.
#   scripts/pg_cluster.sh start STATE   initdb in a new temporary folder, start on a free port, and
#                                       write the base URI (postgresql://USER@127.0.0.1:PORT/) to STATE/uri
#   scripts/pg_cluster.sh stop STATE    stop that cluster and remove its folder
# PostgreSQL refuses to run as root: as root the cluster runs as the unprivileged user "nobody".
# GAME_PG_DURABLE=1 keeps the server's normal durability (fsync); the tests turn it off for speed,
# since what they kill is the service process, never the database server.
set -euo pipefail

action="${1:-}"
state="${2:-}"
if [[ -z "$action" || -z "$state" ]]; then
    echo "usage: $0 start|stop STATE_FOLDER" >&2
    exit 2
fi

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [[ -x "$candidate/initdb" && -x "$candidate/pg_ctl" ]]; then
        bindir="$candidate"
        break
    fi
done
if [[ -z "$bindir" ]]; then
    echo "pg_cluster: no PostgreSQL server found under /usr/lib/postgresql/*/bin (scripts/setup.sh installs it)" >&2
    exit 1
fi

as_owner=()
if [[ "$(id -u)" -eq 0 ]]; then
    as_owner=(runuser -u nobody --)
fi

stop_cluster() {
    if [[ -f "$state/datadir" ]]; then
        local data
        data="$(cat "$state/datadir")"
        if [[ -d "$data" ]]; then
            "${as_owner[@]}" "$bindir/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
            rm -rf "$data"
        fi
        rm -f "$state/datadir" "$state/uri"
    fi
}

# A port from a range that ephemeral ports do not use; one that is taken fails the start, and
# the next attempt takes another.
free_port() {
    echo $((20000 + RANDOM % 12000))
}

case "$action" in
stop)
    stop_cluster
    ;;
start)
    mkdir -p "$state"
    stop_cluster
    data="$(mktemp -d /tmp/game-pg.XXXXXX)"
    echo "$data" >"$state/datadir"
    chmod 755 "$data"
    if [[ ${#as_owner[@]} -gt 0 ]]; then
        chown nobody "$data"
    fi
    if ! "${as_owner[@]}" "$bindir/initdb" -D "$data/db" -U game_test --auth=trust -E UTF8 --no-locale \
        >"$data/initdb.log" 2>&1; then
        cat "$data/initdb.log" >&2
        echo "pg_cluster: initdb failed" >&2
        exit 1
    fi
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    if [[ "${GAME_PG_DURABLE:-0}" == "1" ]]; then
        durability=""
    fi
    for attempt in 1 2 3 4 5 6 7 8; do
        port="$(free_port)"
        options="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories= -c max_connections=300 $durability"
        if "${as_owner[@]}" "$bindir/pg_ctl" -D "$data/db" -l "$data/server.log" -o "$options" -w -t 60 start \
            >/dev/null 2>&1; then
            echo "postgresql://game_test@127.0.0.1:$port/" >"$state/uri"
            echo "pg_cluster: PostgreSQL $("$bindir/postgres" --version | awk '{print $3}') on 127.0.0.1:$port"
            exit 0
        fi
    done
    cat "$data/server.log" >&2 || true
    echo "pg_cluster: the server did not start" >&2
    exit 1
    ;;
*)
    echo "usage: $0 start|stop STATE_FOLDER" >&2
    exit 2
    ;;
esac
