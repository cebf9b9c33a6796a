#!/usr/bin/env bash
# Installs the build and test dependencies that are missing (Debian/Ubuntu, through apt).
set -euo pipefail
# grhino brings gtp-rhino, the opponent of the timed GTP match (tests/gtp/clock_match.sh);
# parallel runs the analysis of many games in tests/cli/parallel_analysis.sh.
packages=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev libx11-dev libpng-dev xvfb xdotool openbox python3
          grhino parallel)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
