# Sourced by the shell tests and their helpers: remove_at_end PATH has the
# folder PATH, which the script made, removed at its end through the tests'
# own removal (tools/remove_tree.sh), the script then failing where anything
# of it stays, and by a watcher once the script is gone, however it ended (a
# kill included). One folder a script.
remove_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/remove_tree.sh
bash "$remove_tree" --build || exit 1
remove_at_end() {
  bash "$remove_tree" --after $$ "$1" || exit 1
  trap "bash $(printf %q "$remove_tree") $(printf %q "$1") || exit 1" EXIT
  trap 'exit 1' HUP INT TERM
}
