# Shared by ./run and ./test: install the Debian packages that are missing, then configure
# and build. Sourced, not run.
set -euo pipefail
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PACKAGES=(cmake g++ make qt6-base-dev qt6-svg-dev libqt6svg6 fonts-liberation xvfb xauth desktop-file-utils appstream dpkg-dev mandoc libcli11-dev libquazip1-qt6-dev libexpat1-dev libhowardhinnant-date-dev poppler-utils libssl-dev nlohmann-json3-dev pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed python3-psutil lintian libqpdf-dev qpdf python3-pikepdf)
# ./test --sanitize: the runtimes of GCC's AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_PACKAGES=(libasan8 libubsan1 liblsan0)
# tools/fuzz only (./test replays the corpora without them).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# bench/run only: the pandas references the timings are compared with.
BENCH_PACKAGES=(time python3-numpy python3-pandas)

vez_install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

vez_build() {
    local dir="$1"; shift
    # A compiler cache, where the machine has one, makes a rebuild of a fresh clone quick.
    local launcher=()
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR="$TOP"
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$TOP" -B "$dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
