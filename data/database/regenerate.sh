#!/usr/bin/env bash
# Rebuilds K5THOR.DBA from the French Othello Federation's WTHOR files of 2019 to 2022.
# Usage: data/database/regenerate.sh [WTHOR_DIR]   (default: ../shared/data/wthor)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
wthor="${1:-$root/../shared/data/wthor}"
"$root/build/src/app/kelpo-cli" db import --players "$wthor/WTHOR.JOU" \
    --tournaments "$wthor/WTHOR.TRN" "$wthor"/WTH_2019.wtb "$wthor"/WTH_2020.wtb \
    "$wthor"/WTH_2021.wtb "$wthor"/WTH_2022.wtb -o "$root/data/database/K5THOR.DBA"
