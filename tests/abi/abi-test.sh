#!/usr/bin/env bash
# abi-test.sh BUILD_DIR HOST ABI_DESCRIBE: the exported ABI of each library that keeps a baseline
# (cmake/HrAbi.cmake) against that baseline, then a host built on the baseline's headers run
# against the built libraries under valgrind.
#
# - The soname must be the baseline's: a new soname without a new baseline is a baseline not
#   written (scripts/abi-baseline), and so is any other difference abidiff finds.
# - A difference abidiff calls incompatible (a removed function) under the baseline's soname fails
#   as a break; any other (a type that changed size or layout, an addition) fails as a baseline not
#   written. Either way: raise the version by the rule and write the baseline in the same commit.
set -euo pipefail
build=$1 host=$2 describe=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in abidw abidiff valgrind readelf; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

soname_of() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'; }
baseline_soname() { sed -n "s/.*<abi-corpus [^>]*soname='\([^']*\)'.*/\1/p" "$1" | head -n1; }

manifests=("$build"/abi/*.manifest)
[ -e "${manifests[0]}" ] || fail "no ABI manifests under $build/abi"
for manifest in "${manifests[@]}"; do
  mapfile -t lines <"$manifest"
  lib=${lines[0]} dir=${lines[1]} subdir=${lines[2]}
  headers=("${lines[@]:3}")
  name=$(basename "${lib%%.so*}")
  baseline=$dir/$name.abi
  [ -s "$baseline" ] || fail "$name: no baseline $baseline (scripts/abi-baseline writes it)"
  for h in "${headers[@]}"; do
    [ -f "$dir/include/$subdir/$(basename "$h")" ] || fail "$name: the baseline has no copy of $(basename "$h")"
  done
  current=$work/$name.abi
  bash "$describe" "$lib" "$current" "${headers[@]}"
  built=$(soname_of "$lib") kept=$(baseline_soname "$baseline")
  [ -n "$kept" ] || fail "$name: the baseline names no soname"
  set +e
  abidiff "$baseline" "$current" >"$work/$name.diff" 2>&1
  rc=$?
  set -e
  (( rc & 3 )) && { cat "$work/$name.diff"; fail "$name: abidiff could not compare (status $rc)"; }
  if [ "$built" != "$kept" ]; then
    fail "$name: the library's soname is $built, the baseline's $kept: write the baseline anew (scripts/abi-baseline) in the same commit"
  fi
  if (( rc & 8 )); then
    cat "$work/$name.diff"
    fail "$name: the ABI breaks under the same soname $built (above): keep it, or raise the major version and write the baseline anew"
  fi
  if (( rc != 0 )); then
    cat "$work/$name.diff"
    fail "$name: the exported ABI differs from the baseline (above): a change of a type's size or layout or of a function needs a new major version (soname), an addition a new minor version; either way the baseline is written anew (scripts/abi-baseline) in the same commit"
  fi
  echo "$name: $built matches its baseline"
done

# The host laid out the libraries' objects from the baseline's headers.
env QT_QPA_PLATFORM=offscreen valgrind --quiet --error-exitcode=99 --track-origins=yes "$host" ||
  fail "the host built on the baseline's headers failed against the built libraries (status $?)"
echo "the host built on the baseline's headers runs clean against the built libraries"
