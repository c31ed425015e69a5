#!/usr/bin/env bash
# Usage: check-installed-catalogue.sh SOURCE_DIR CMAKE CTEST CXX JOBS [SANITIZERS]
# The language tests of a build whose install prefix holds the installed catalogues, as after
# "cmake --install" into the configured prefix: a scratch build configured with a temporary
# prefix, its catalogues installed there by the build's own install rules, then its
# tst_i18nsupport. The tests must not find what is installed on the machine.
set -euo pipefail
source_dir=$1
cmake_bin=$2
ctest_bin=$3
compiler=$4
jobs=${5:-4}
sanitize=${6:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/wyl-installed-catalogue-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
build="$work/build"

echo "== configuring a build for the prefix $prefix"
"$cmake_bin" -S "$source_dir" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_COMPILER="$compiler" \
    -DWYL_BUILD_TESTS=ON -DWYL_BUILD_EXAMPLES=OFF -DWYL_BUILD_BENCH=OFF \
    -DWYL_SANITIZE="$sanitize" > "$work/configure.log" || { cat "$work/configure.log"; exit 1; }
"$cmake_bin" --build "$build" -j "$jobs" --target WYLUtils wyl_translations i18nprobe \
    tst_i18nsupport > "$work/build.log" || { tail -n 50 "$work/build.log"; exit 1; }

echo "== installing the catalogues"
"$cmake_bin" -DCMAKE_INSTALL_PREFIX="$prefix" -P "$build/translations/cmake_install.cmake"
installed=$(find "$prefix" -name 'wyl_de.qm' -print -quit)
test -n "$installed"
echo "installed: ${installed#"$prefix"/}"

echo "== the language tests"
cd "$build"
"$ctest_bin" -R '^tst_i18nsupport$' --output-on-failure
