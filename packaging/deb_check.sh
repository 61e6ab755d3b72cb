#!/usr/bin/env bash
# Builds the Debian package from a configured build directory (default: build), lists it,
# installs it, runs the installed program and finds its manual page, removes it again, and has
# lintian judge it (no error and no warning allowed). The package is built a second time under
# umask 077: both times every directory must be 0755, every file 0644 and the program 0755, and
# lintian must find nothing to warn about. Installs dpkg-dev, file, lintian and man-db when they
# are missing. Needs root, or sudo, for dpkg -i and dpkg -r.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
missing=""
command -v dpkg-shlibdeps >/dev/null || missing="$missing dpkg-dev"
command -v file >/dev/null || missing="$missing file"
command -v lintian >/dev/null || missing="$missing lintian"
command -v man >/dev/null || missing="$missing man-db"
if [ -n "$missing" ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
fi
if dpkg-query -W -f='${Status}' ventax 2>/dev/null | grep -q 'ok installed'; then
  echo "deb_check: a ventax package is installed already; remove it first" >&2
  exit 1
fi
cmake --build "$build" --target ventax -j"$(nproc)"

# Builds the package under the umask given; its path on standard output.
build_package() {
  rm -f "$build"/ventax_*.deb
  (umask "$1" && cd "$build" && cpack -G DEB >/dev/null)
  ls "$build"/ventax_*.deb
}

# Fails unless every entry of the package has the mode others need to use it.
check_modes() {
  dpkg-deb -c "$1" | awk '
    { want = substr($1, 1, 1) == "d" || $6 == "./usr/bin/ventax" ? "rwxr-xr-x" : "rw-r--r--" }
    substr($1, 2) != want { print "deb_check: " $6 " is " $1 ", not " want; bad = 1 }
    END { exit bad }' >&2
}

package=$(build_package 077)
check_modes "$package"
# lintian warns when run as root, which CI is; that note is no tag and fails nothing.
lintian --fail-on error,warning "$package"
package=$(build_package "$(umask)")
dpkg-deb -c "$package"
check_modes "$package"
# What the package must hold, whatever else it holds.
contents=$(dpkg-deb -c "$package" | awk '{print $6}')
for path in ./usr/bin/ventax ./usr/share/man/man1/ventax.1.gz \
            ./usr/share/bash-completion/completions/ventax \
            ./usr/share/doc/ventax/copyright ./usr/share/doc/ventax/changelog.gz; do
  grep -qx "$path" <<<"$contents" || { echo "deb_check: $path is not in the package" >&2; exit 1; }
done
$sudo dpkg -i "$package"
trap '$sudo dpkg -r ventax >/dev/null 2>&1 || true' EXIT
/usr/bin/ventax --version
[ "$(man -w ventax)" = /usr/share/man/man1/ventax.1.gz ]
$sudo dpkg -r ventax
trap - EXIT
if [ -e /usr/bin/ventax ] || [ -e /usr/share/man/man1/ventax.1.gz ]; then
  echo "deb_check: dpkg -r left files behind" >&2
  exit 1
fi
lintian --fail-on error,warning "$package"
echo "package $package built, installed, removed and judged"
