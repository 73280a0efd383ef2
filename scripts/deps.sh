# Installs the Debian packages a script needs when they are missing (sourced by play.sh
# and test.sh). Nothing is installed when everything is already there.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "error: packages missing (${missing[*]}) and not root; install them or run with sudo" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(build-essential cmake pkg-config python3 libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-dejavu-core)

# The fuzz build: clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# The game in a browser: Debian's emscripten builds the page, fonttools cuts its faces and
# python3-brotli compresses its files ahead; its test plays it in Debian's chromium through the
# DevTools protocol (python3-websocket).
WEB_BUILD_PACKAGES=(emscripten fonttools python3-brotli)
WEB_TEST_PACKAGES=(chromium python3-websocket)

# Configures (once) and builds the page in the tree build-web/; what a browser is sent is
# the output folder build-web/site/ (platform/backends/web/CMakeLists.txt).
build_web() {
  local dir="${1:-build-web}"
  # Debian's emcc finds its JavaScript tools (acorn) only through NODE_PATH.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    emcmake cmake -S platform/backends/web -B "$dir" -G "Unix Makefiles" >/dev/null
  fi
  cmake --build "$dir" -j"$(nproc)"
}

# Configures a tree once (later calls keep its settings).
configure_tree() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G "Unix Makefiles" "$@" >/dev/null
  fi
}

# Configures (once) and builds a tree; quick when nothing changed.
build_tree() {
  local dir="$1"; shift
  configure_tree "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}

# Configures (once) and builds only the program with its window module: what the game needs.
build_program() {
  local dir="$1"; shift
  configure_tree "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)" --target spireleap
}
