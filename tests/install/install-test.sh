#!/usr/bin/env bash
# install-test.sh BUILD_DIR OUTSIDE_PROJECT CMAKE CXX NINJA TEST_DRIVER SIM_README
# Installs the build into a temporary prefix and uses Veltrix and Corvane from there as an outside
# developer would. Nothing here reaches the network: the demo and the simulator example run on the
# in-process simulators.
set -euo pipefail
build=$1 outside=$2 cmake=$3 cxx=$4 ninja=$5 driver=$6 sim_readme=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. Everything goes under the prefix.
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
manifest=$build/install_manifest.txt
[ -s "$manifest" ] || fail "no install manifest"
if grep -v "^$prefix/" "$manifest"; then fail "installed outside the prefix (above)"; fi

find_one() { # the one installed file whose path ends with $1
  local f; f=$(grep -E "$1\$" "$manifest" | head -n1)
  [ -n "$f" ] && [ -e "$f" ] || fail "not installed: $1"
  echo "$f"
}
veltrix_lib=$(find_one '/libveltrix\.so\.2\.00')
corvane_lib=$(find_one '/libcorvane\.so\.3\.00')
veltrix_plugin=$(find_one '/designer/libveltrix_designer\.so')
corvane_plugin=$(find_one '/designer/libcorvane_designer\.so')
demo=$(find_one '/bin/corvane-demo')
for f in VeltrixConfig.cmake VeltrixConfigVersion.cmake CorvaneConfig.cmake CorvaneConfigVersion.cmake \
  veltrix.pc corvane.pc veltrix/VeltrixVersion.h corvane/CorvaneVersion.h corvane/SimControls.h corvane/SimTerminal.h \
  corvane/CallTrace.h applications/pelmora.desktop applications/corlanth.desktop applications/harnloft.desktop; do
  find_one "/$f" >/dev/null
done
grep -qx 'Exec=harnloft' "$(find_one '/applications/harnloft.desktop')" || fail "harnloft.desktop does not start harnloft"

# 1b. One version per library: the header's string in the file name, the package version file and
#     the .pc (find_package(... EXACT) and pkg-config --exact-version compare it as written); its
#     major number in the soname the library itself records (DT_SONAME), which the installed link
#     of that name reaches. A request for another major version finds no package.
pcdir=$(dirname "$(find_one '/veltrix.pc')")
for lib in veltrix:VELTRIX:Veltrix corvane:CORVANE:Corvane; do
  IFS=: read -r name macro pkg <<<"$lib"
  version=$(sed -n "s/^#define ${macro}_VERSION_STRING \"\(.*\)\"\$/\1/p" "$(find_one "/$name/${pkg}Version.h")")
  [ -n "$version" ] || fail "$name: no version string in its header"
  major=$(sed -n "s/^#define ${macro}_VERSION_MAJOR \([0-9]*\)\$/\1/p" "$(find_one "/$name/${pkg}Version.h")")
  [ "$major" = "${version%%.*}" ] || fail "$name: major number '$major' is not that of $version"
  file=$(find_one "/lib$name\.so\.$version")
  soname=$(readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$name.so.$major" ] || fail "$name: DT_SONAME '$soname' is not lib$name.so.$major"
  [ "$(realpath "$(dirname "$file")/$soname")" = "$(realpath "$file")" ] || fail "$name: $soname does not lead to $file"
  [ "$(PKG_CONFIG_PATH=$pcdir pkg-config --modversion "$name")" = "$version" ] || fail "$name.pc does not say $version"
  PKG_CONFIG_PATH=$pcdir pkg-config --exact-version="$version" "$name" || fail "$name.pc: not exactly $version"
  grep -q "set(PACKAGE_VERSION \"$version\")" "$(find_one "/${pkg}ConfigVersion.cmake")" ||
    fail "${pkg}ConfigVersion.cmake does not say $version"
done
[ "$(dirname "$veltrix_plugin")" = "$(dirname "$corvane_plugin")" ] || fail "the plug-ins are in two folders"

# 2. Run paths are relative to the installed files.
for f in "$veltrix_plugin" "$corvane_plugin" "$demo"; do
  rpath=$(readelf -d "$f" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  case "$rpath" in
  '$ORIGIN'*) ;;
  *) fail "$f: run path '$rpath' is not relative to the file" ;;
  esac
done

# 3. Only the public API is exported: none of the HR programs' internal names.
exports=$work/exports.txt
nm -D --defined-only -C "$veltrix_lib" "$corvane_lib" >"$exports"
forbidden='MsgBox|setPrompter|setDefaultPrompter|installQtPrompter|QtPrompter|[^a-zA-Z]prompter\(|Settings::|BasData|BasResolution|WaitCursor|NetworkTerminal|SimulatedTerminal|openTerminal|TerminalCodec|SimulatorServer|TerminalDriver[^P]'
if grep -E "$forbidden" "$exports"; then fail "internal names exported (above)"; fi
grep -q 'Veltrix::laeblShow' "$exports" || fail "Veltrix::laeblShow is not exported"
grep -q 'ReaderHub::Corvane::Corvane' "$exports" || fail "the Corvane control is not exported"

# The outside projects below are configured and built as an outside developer would, with two
# savings that leave what is checked alone (how they find, link and load the installed packages):
# each starts from the compiler description and thread and atomic probe answers of this build
# tree (configured with the same compiler), and compiles without optimisation.
outside_args=(-G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG)
compiler_info=$(find "$build/CMakeFiles" -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' | head -n1)
if [ -n "$compiler_info" ] && [ -f "$compiler_info/CMakeCXXCompiler.cmake" ]; then
  outside_args+=(-DCMAKE_PLATFORM_INFO_INITIALIZED=1)
  while IFS= read -r probe; do outside_args+=("-D${probe/:INTERNAL=/=}"); done < <(
    grep -E '^(CMAKE_HAVE_LIBC_PTHREAD|HAVE_STDATOMIC):INTERNAL=' "$build/CMakeCache.txt" || true)
fi
configure_outside() { # configure_outside SOURCE BINARY
  if [ -n "$compiler_info" ]; then mkdir -p "$2/CMakeFiles" && cp -r "$compiler_info" "$2/CMakeFiles/"; fi
  "$cmake" -S "$1" -B "$2" "${outside_args[@]}"
}

# 4. An outside project: find_package against the prefix, built and run offscreen; it loads both
#    Designer plug-ins from the prefix with QPluginLoader.
configure_outside "$outside" "$work/outside" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring the outside project"; }
"$cmake" --build "$work/outside" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building the outside project"; }
# The control's default driver folder is the one beside the installed library: a driver plug-in
# put there serves kind 5 (no HR_TERMINAL_DRIVERS). The HR programs' settings file names another,
# empty, folder and a port map: the library reads neither.
mkdir -p "$(dirname "$corvane_lib")/hr-office/terminal-drivers" "$work/config" "$work/no-drivers"
cp "$driver" "$(dirname "$corvane_lib")/hr-office/terminal-drivers/"
printf '[terminals]\ndriver_dir=%s\n[corvane]\ncomm_ports=1=/dev/ttyUSB7\n' "$work/no-drivers" >"$work/config/hr-office.ini"
env -u LD_LIBRARY_PATH -u HR_TERMINAL_DRIVERS -u CORVANE_SIMULATE HR_CONFIG_DIR="$work/config" QT_QPA_PLATFORM=offscreen \
  "$work/outside/outside" "$veltrix_plugin" "$corvane_plugin" || fail "the outside program"
# A request for the major versions before the current sonames finds no package.
older=$work/older
mkdir -p "$older"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(Older LANGUAGES NONE)\nfind_package(${PKG} ${VER} REQUIRED)\n' >"$older/CMakeLists.txt"
for request in Veltrix:1.00 Corvane:2.02; do
  IFS=: read -r pkg ver <<<"$request"
  if "$cmake" -S "$older" -B "$older/build-$pkg" -DPKG="$pkg" -DVER="$ver" -DCMAKE_PREFIX_PATH="$prefix" >"$work/older.log" 2>&1; then
    fail "find_package($pkg $ver) took the installed package of another major version"
  fi
  grep -q "not accepted" "$work/older.log" || { cat "$work/older.log"; fail "find_package($pkg $ver) failed for another reason"; }
done
PKG_CONFIG_PATH=$pcdir pkg-config --exists veltrix corvane || fail "pkg-config does not find veltrix and corvane"
for pc in veltrix corvane; do
  inc=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=includedir $pc)
  [ "$(realpath "$inc")" = "$(realpath "$prefix/include")" ] || fail "$pc.pc: includedir $inc is not the prefix's"
done

# 5. The simulator example of readerhub/sim/README.md, as it stands there, builds against the
#    prefix and reads the records it put into its terminal.
example=$work/sim-example
mkdir -p "$example"
awk '/^```cpp$/ { if (!done) inside = 1; next } /^```$/ { if (inside) { inside = 0; done = 1 } next } inside' \
  "$sim_readme" >"$example/main.cpp"
[ -s "$example/main.cpp" ] || fail "no example in $sim_readme"
cat >"$example/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(SimExample LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Corvane 3.00 EXACT REQUIRED)
add_executable(sim-example main.cpp)
target_link_libraries(sim-example PRIVATE Corvane::corvane)
CMAKE
{ configure_outside "$example" "$example/build" && "$cmake" --build "$example/build"; } >"$work/example.log" 2>&1 ||
  { cat "$work/example.log"; fail "building the simulator example"; }
out=$(env -u LD_LIBRARY_PATH -u CORVANE_SIMULATE -u HR_TERMINAL_DRIVERS "$example/build/sim-example") ||
  fail "the simulator example exited with $?: $out"
for line in 'record 101 2024-06-20 07:52' 'record 101 2024-06-20 17:03' 'calls of 22: 3'; do
  grep -qxF "$line" <<<"$out" || fail "the simulator example did not print '$line': $out"
done

# 6. The installed demo runs without LD_LIBRARY_PATH.
out=$(env -u LD_LIBRARY_PATH -u CORVANE_SIMULATE -u HR_TERMINAL_DRIVERS "$demo" --kind 5 --network) ||
  fail "corvane-demo exited with $?"
echo "$out" | grep -q '^users on terminal: ' || fail "corvane-demo: $out"
echo "installed under $prefix: all checks passed"
