#!/usr/bin/env bash
# Copies the shipped data files of a build into a user's working directory: a file that is
# missing there, or older than the build's, is copied in. The shipped book is the first book of
# a user who has none: once there it is the user's own, never replaced. User files (the book,
# the configuration, saved games) are never touched otherwise.
#   tools/install_data.sh BUILD_DATA_DIR WORKING_DIR
set -euo pipefail
src="$1" home_dir="$2"
[ -d "$src" ] || exit 0
for f in "$src"/*; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  dest="$home_dir/$name"
  if [ "$name" = K5Albero.Dat ]; then
    [ -e "$dest" ] || [ -L "$dest" ] || cp "$f" "$dest"
  elif [ ! -e "$dest" ] || [ "$f" -nt "$dest" ]; then
    cp -p "$f" "$dest"
  fi
done
