# Shared set-up of scripts/play and scripts/test: Debian packages, then a CMake build.
# Sourced, not run.

DEEPSHOT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libcurl4-openssl-dev libsqlite3-dev libzip-dev libpugixml-dev rapidjson-dev libpng-dev
  libcairo2-dev libfontconfig-dev libmp3lame-dev fonts-dejavu-core libcpp-httplib-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  libsodium-dev libpq-dev libssl-dev
  clang libfuzzer-14-dev
)
# Only the tests need these: the reference server's PostgreSQL store runs against a real server;
# ss (iproute2) shows the server's listen backlog.
DEEPSHOT_TEST_PACKAGES=(postgresql iproute2)
# scripts/package: the Debian package tools and lintian.
DEEPSHOT_PACKAGE_PACKAGES=(dpkg-dev lintian)

# deepshot_install_packages [extra packages...]
deepshot_install_packages() {
  local missing=()
  for pkg in "${DEEPSHOT_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
      return 1
    fi
  fi
  # On a machine that has just booted, unattended-upgrades may hold the dpkg lock for a while:
  # wait for it instead of failing at once.
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  if ! "${apt[@]}" update -qq </dev/null ||
    ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null; then
    echo "error: could not install the missing Debian packages; as root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
}

# DEEPSHOT_JOBS caps the build's and the suite's parallel jobs (default: every core).
deepshot_jobs() {
  local n
  n=${DEEPSHOT_JOBS:-$(nproc 2>/dev/null || echo 2)}
  echo "$n"
}

# deepshot_build BUILD_DIR BUILD_TYPE [extra cmake args...]
deepshot_build() {
  local dir=$1 type=$2
  shift 2
  # A sanitizer build of the suite takes about 2 GiB; say so up front rather than fail half-way
  # through with "No space left on device".
  local free_kib
  free_kib=$(df -Pk "$(dirname "$dir")" 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [ -n "$free_kib" ] && [ "$free_kib" -lt $((2 * 1024 * 1024)) ]; then
    echo "warning: only $((free_kib / 1024)) MiB free beside $dir; the build may need 2 GiB" >&2
  fi
  cmake -S "$DEEPSHOT_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  cmake --build "$dir" -j "$(deepshot_jobs)"
}
