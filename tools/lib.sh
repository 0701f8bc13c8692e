# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
# Shared by tools/play, tools/test and .ci/run: installs the missing Debian
# packages of tools/packages.txt and builds with a CMake preset.

ML_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Installs, with apt-get, only the packages of tools/packages.txt that dpkg does
# not list as installed; uses sudo when not root.
ml_install_packages() {
  local wanted=() missing=() p
  while read -r p; do
    [[ -z "$p" || "$p" == \#* ]] && continue
    wanted+=("$p")
  done < "$ML_ROOT/tools/packages.txt"
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "tools: installing missing packages: ${missing[*]}"
  local sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then
    if ! command -v sudo > /dev/null; then
      echo "tools: not root and no sudo; install these first: ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures and builds preset $1 (dev, asan, release); further arguments go to
# the build (e.g. --target mainline).
ml_build() {
  local preset="$1"
  shift
  (cd "$ML_ROOT" && cmake --preset "$preset" && cmake --build --preset "$preset" "$@")
}
