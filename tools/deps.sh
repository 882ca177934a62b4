# Sourced by the build scripts: makes sure the Debian packages the build
# needs are installed. As root it installs what is missing; otherwise it
# prints the apt-get line to run and stops.

BRAINVALE_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev
    libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev libspng-dev libgtest-dev googletest libbenchmark-dev
    nlohmann-json3-dev default-jdk-headless clang clang-format python3 xvfb)
# What tools/assets/generate needs besides (building and playing never do).
BRAINVALE_ASSET_PACKAGES=(python3 python3-cairo python3-pil python3-fonttools fonts-comfortaa lame
    pngquant optipng zopfli)

# True when the build finds a whole JDK without Debian's default one: the
# JDK home is JAVA_HOME or, when that is unset, where javac really lives,
# and it must hold javac, jni.h and libjvm.so (as the CMake files look).
brainvale_have_jdk() {
    local home=${JAVA_HOME:-} javac
    if [ -z "$home" ]; then
        javac=$(command -v javac) || return 1
        home=$(dirname "$(dirname "$(readlink -f "$javac")")")
    fi
    [ -x "$home/bin/javac" ] && [ -f "$home/include/jni.h" ] && [ -f "$home/lib/server/libjvm.so" ]
}

# Either takes the packages to check, or checks BRAINVALE_PACKAGES.
brainvale_missing_packages() {
    local p
    [ $# -gt 0 ] || set -- "${BRAINVALE_PACKAGES[@]}"
    for p in "$@"; do
        if [ "$p" = default-jdk-headless ] && brainvale_have_jdk; then continue; fi
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s ' "$p"
        fi
    done
}

brainvale_ensure_packages() {
    [ $# -gt 0 ] || set -- "${BRAINVALE_PACKAGES[@]}"
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "note: not a Debian system; make sure these are installed: $*" >&2
        return 0
    fi
    local missing
    missing=$(brainvale_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update </dev/null
        # shellcheck disable=SC2086
        apt-get install -y --no-install-recommends $missing </dev/null
    else
        echo "missing packages; install them with:" >&2
        echo "  sudo apt-get install -y $missing" >&2
        exit 1
    fi
}
