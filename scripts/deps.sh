# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
KV_PACKAGES="cmake g++ make pkg-config libgtest-dev libgmock-dev qt6-base-dev qt6-base-dev-tools \
libgl-dev fonts-dejavu-core libzip-dev libarchive-dev libsimpleini-dev zip unzip xvfb xauth attr \
python3 exfatprogs exfat-fuse tzdata"

kv_install_packages() {
  local missing=()
  local pkg
  for pkg in $KV_PACKAGES; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Koravine needs these packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

kv_build() {
  cmake -S "$KV_ROOT" -B "$KV_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KV_CMAKE_ARGS:-} >/dev/null &&
    cmake --build "$KV_ROOT/build" -j"$(nproc)"
}
