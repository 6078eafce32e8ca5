#!/usr/bin/env bash
# Where the one-copy lock lives, set up wrongly or by someone else: each case ends with one copy
# (a second start finds the first), or, where no private folder can be had, with one line that
# says so and a running game. Runs as root, with a throwaway second user as the other party.
#   lock_places_test.sh KELVARO
set -eu
program=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root, to make a throwaway second user"
  exit 77
fi
. "$(dirname "$0")/xvfb-session.sh" xdotool useradd userdel runuser
. "$(dirname "$0")/program-lib.sh"
other="kvother$$"
useradd -M -N -s /usr/sbin/nologin "$other"
more_cleanup() { rm -rf "/tmp/kelvaro-$(id -u "$other" 2>/dev/null)"; userdel "$other" 2>/dev/null || true; cleanup; }
trap more_cleanup EXIT
as_other() { runuser -u "$other" -- "$@"; }
chmod 711 "$work"  # the other user may reach what is made for it here

# Each case gets a fresh home (its cache folder is the fallback) and runtime folder.
case_dirs() {
  export HOME="$work/$1/home" XDG_RUNTIME_DIR="$work/$1/run"
  unset XDG_CACHE_HOME
  mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
  chmod 711 "$work/$1"
}
# The socket's name, learnt from a first start that is ended again.
socket_name() {
  "$program" >"$work/learn.log" 2>&1 &
  app=$!
  wait_window "$app"
  basename "$(ls "$XDG_RUNTIME_DIR"/kelvaro/*.sock)"
  quit_with_ctrl_q; wait_exit "$app" 5; app=""
}

setup_private_runtime() { :; }
setup_no_runtime() { unset XDG_RUNTIME_DIR; }
setup_others_runtime() {  # a runtime folder that belongs to someone else
  chown "$other" "$XDG_RUNTIME_DIR"
}
setup_long_runtime() {
  XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR/$(printf 'r%.0s' $(seq 150))"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}
setup_empty_folder_at_socket() { local name; name=$(socket_name); mkdir "$XDG_RUNTIME_DIR/kelvaro/$name"; }
setup_full_folder_at_socket() {
  local name; name=$(socket_name)
  mkdir "$XDG_RUNTIME_DIR/kelvaro/$name"; touch "$XDG_RUNTIME_DIR/kelvaro/$name/keep"
}
setup_others_link_at_cache() {  # no runtime folder; the other user planted a link in a shared cache
  unset XDG_RUNTIME_DIR
  chmod 711 "$HOME"; mkdir -m 777 "$HOME/.cache"
  mkdir -m 777 "$work/$1/theirs"; chown "$other" "$work/$1/theirs"
  as_other ln -s "$work/$1/theirs" "$HOME/.cache/kelvaro"
}
setup_others_folder_at_cache() {
  unset XDG_RUNTIME_DIR
  chmod 711 "$HOME"; mkdir -m 777 "$HOME/.cache"
  as_other mkdir -m 777 "$HOME/.cache/kelvaro"
}
setup_no_folder_at_all() { unset XDG_RUNTIME_DIR; export HOME="$work/$1/missing"; }
# The runtime folder cannot take the lock (its kelvaro is a file): the cache folder does.
setup_unusable_runtime() { touch "$XDG_RUNTIME_DIR/kelvaro"; }

# name                      expected outcome
cases="
private_runtime             one
no_runtime                  one
others_runtime              one
long_runtime                one
unusable_runtime            one
empty_folder_at_socket      one
full_folder_at_socket       message
others_link_at_cache        message
others_folder_at_cache      message
no_folder_at_all            message
"
while read -r name expect; do
  [ -n "$name" ] || continue
  case_dirs "$name"
  "setup_$name" "$name"
  "$program" >"$work/first.out" 2>"$work/first.err" &
  app=$!
  wait_window "$app" "$work/first.err"
  if [ "$expect" = one ]; then
    [ ! -s "$work/first.err" ] || fail "$name: the first copy said: $(cat "$work/first.err")"
    code=0; timeout 10 "$program" >"$work/second.log" 2>&1 || code=$?
    [ "$code" -eq 0 ] || fail "$name: the second start exited with $code: $(cat "$work/second.log")"
    [ "$(window_count)" -eq 1 ] || fail "$name: the second start opened a second window"
  else
    until_within 5 test -s "$work/first.err" || fail "$name: nothing said about the missing lock"
    [ "$(wc -l <"$work/first.err")" -eq 1 ] && grep -q 'running without' "$work/first.err" ||
      fail "$name: expected one line about running without the lock, got: $(cat "$work/first.err")"
    kill -0 "$app" 2>/dev/null || fail "$name: the game did not keep running"
  fi
  quit_with_ctrl_q
  wait_exit "$app" 5; app=""
  [ "$exit_code" -eq 0 ] || fail "$name: exit code $exit_code"
  printf '%-24s %s %s\n' "$name" "$expect" "$(cat "$work/first.err")"
done <<<"$cases"

# The shared fallback of old, /tmp/kelvaro-UID, with a file, a folder or a link planted by another
# local user (root, here) before the first start of a user without a runtime folder (the
# throwaway user, here): nothing in /tmp is used, so there is one copy still.
uid=$(id -u "$other"); gid=$(id -g "$other")
planted="/tmp/kelvaro-$uid"
[ ! -e "$planted" ] && [ ! -L "$planted" ] || fail "$planted exists before the test"
as_player() {
  setpriv --reuid="$uid" --regid="$gid" --clear-groups \
    env -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME HOME="$player_home" XDG_STATE_HOME="$player_home/state" \
      XDG_CONFIG_HOME="$player_home/config" "$@"
}
mkdir -m 777 "$work/roots"
for kind in file folder link; do
  case $kind in
    file) touch "$planted" ;;
    folder) mkdir -m 777 "$planted" ;;
    link) ln -s "$work/roots" "$planted" ;;
  esac
  player_home="$work/player-$kind"
  mkdir -m 700 "$player_home"; chown "$uid:$gid" "$player_home"
  as_player "$program" >"$work/first.out" 2>"$work/first.err" &
  app=$!
  wait_window "$app" "$work/first.err"
  code=0; as_player timeout 10 "$program" >"$work/second.log" 2>&1 || code=$?
  [ "$code" -eq 0 ] || fail "planted $kind: the second start exited with $code: $(cat "$work/second.log")"
  [ "$(window_count)" -eq 1 ] || fail "planted $kind: the second start opened a second window"
  [ ! -s "$work/first.err" ] || fail "planted $kind: the first copy said: $(cat "$work/first.err")"
  quit_with_ctrl_q
  wait_exit "$app" 5; app=""
  [ "$exit_code" -eq 0 ] || fail "planted $kind: exit code $exit_code"
  rm -rf "$planted"
  printf '%-24s %s\n' "planted_$kind" one
done
echo "PASS: every place of the lock ends with one copy, or one line and a running game"
