# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the scripts, after they have set $root: the facts they share, read from the project
# where those are kept, and the Debian packages each kind of work needs.
version=$(sed -n 's/^project(Zorbel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
app_id=$(sed -n 's/^set(ZORBEL_APP_ID \([^ )]*\))$/\1/p' "$root/CMakeLists.txt")

# Building and playing the game.
game_packages=(cmake g++ make pkgconf qt6-base-dev qt6-qpa-plugins libfontconfig-dev fonts-liberation2)
# Making the Debian package: dpkg-shlibdeps reads the libraries from the binary, with file's help.
package_packages=("${game_packages[@]}" dpkg-dev file)
# A whole game played through the accessibility bus, as a screen reader user would.
screen_reader_packages=(xvfb xauth xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0)
# The tests, the benchmarks, the package checks, the sanitizers and the fuzzer.
test_packages=("${package_packages[@]}" "${screen_reader_packages[@]}" libgtest-dev libgmock-dev
    libbenchmark-dev desktop-file-utils appstream man-db clang libclang-rt-14-dev)
