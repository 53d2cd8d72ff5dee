# Shared by ./run and ./test: install what is missing from Debian's packages, then build.
# Sourced, not run. Installing and building speak on standard error: standard output is the
# program's (`./run --headless --audio - | ...`).
set -euo pipefail

NIGHTFERRY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
NIGHTFERRY_BUILD=${NIGHTFERRY_BUILD:-$NIGHTFERRY_ROOT/build}

NIGHTFERRY_PACKAGES=(
  g++ cmake ninja-build pkg-config
  # The OPL core is compiled by clang from Debian's source package, which dpkg-source unpacks;
  # cpack -G DEB finds the package's dependencies with dpkg-shlibdeps, also of dpkg-dev.
  clang dpkg-dev
  libsdl2-dev libadplug-dev libpng-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libcli11-dev
  console-data hershey-fonts-data
  # The configuration looks for the test and benchmark libraries too, so they come with the program's.
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libsndfile1-dev
)
# The web page: Debian's emscripten, dpkg-source to unpack the source packages it compiles, the VGA font,
# zopfli to pack the embedded assets.
NIGHTFERRY_WEB_PACKAGES=(emscripten dpkg-dev cmake ninja-build console-data python3 zopfli)
NIGHTFERRY_WEB_BUILD=${NIGHTFERRY_WEB_BUILD:-$NIGHTFERRY_ROOT/build-web}
# Its test: Debian's Chromium, driven headless through its driver by Selenium.
NIGHTFERRY_WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)
NIGHTFERRY_TEST_PACKAGES=(xvfb xauth xdotool librsvg2-bin sox adplay tmux dosbox nasm clang-format man-db
  desktop-file-utils
  # Benchmarks only: the command-line encoder beside the captures.
  ffmpeg)

EnsurePackages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
} >&2

# Configures once, then builds the given targets (everything when none is given).
Build() {
  [ -f "$NIGHTFERRY_BUILD/build.ninja" ] ||
    cmake -S "$NIGHTFERRY_ROOT" -B "$NIGHTFERRY_BUILD" -G Ninja "-DNIGHTFERRY_WEB_SITE=$NIGHTFERRY_WEB_BUILD/site" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$NIGHTFERRY_BUILD" "${targets[@]}"
} >&2

# The same for the web page, in its own build folder.
BuildWeb() {
  [ -f "$NIGHTFERRY_WEB_BUILD/build.ninja" ] ||
    emcmake cmake -S "$NIGHTFERRY_ROOT" -B "$NIGHTFERRY_WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$NIGHTFERRY_WEB_BUILD"
} >&2
