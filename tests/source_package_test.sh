#!/usr/bin/env bash
# What the packages are built from, seen as a distribution sees it:
# - the Debian source package's tarball, made by dpkg-source from the tracked files with a build
#   directory of each kind beside them, holds exactly the tracked files (git ls-files);
# - packaging/launch-limiter.spec reads on its own (rpmspec -P, rpmlint) and states the project's
#   version, as do debian/changelog and NEWS.
# Each part skips, saying why, where its tools or the git checkout are missing (a build from an
# unpacked source package has no git data).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
skipped=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
skip() {
  echo "skipped: $*"
  skipped=$((skipped + 1))
}
version=$(sed -n 's/^project(launch-limiter VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

if ! command -v dpkg-source >/dev/null || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  skip "the source tarball: needs dpkg-source and the git checkout"
else
  copy=$scratch/launch-limiter
  mkdir "$copy"
  git ls-files -z | (while IFS= read -r -d '' file; do
    [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
  done) | xargs -0 cp --parents --no-dereference -t "$copy"
  # What a checkout holds besides: the presets' and the package's build directories, the
  # packages made, the ctest records of a run outside a build directory.
  for directory in build build-aarch64 obj-x86_64-linux-gnu packages; do
    mkdir "$copy/$directory" && touch "$copy/$directory/built"
  done
  (cd "$scratch" && dpkg-source --build launch-limiter >"$scratch/dpkg-source.log" 2>&1) ||
    { cat "$scratch/dpkg-source.log" >&2; fail "dpkg-source --build"; }
  tarball=$scratch/launch-limiter_$version.tar.xz
  if [ -f "$tarball" ]; then
    # The files (a build directory's folder may come, empty: tar cannot drop it without dropping
    # every file of that name, scripts/build-preset among them).
    tar -tJf "$tarball" | grep -v '/$' | sed -n 's|^launch-limiter/||p' | LC_ALL=C sort >"$scratch/in-tarball"
    # Every tracked file but git's own, which dpkg-source leaves out in any case.
    git ls-files | grep -v -E '(^|/)\.git(ignore|attributes|modules)$' | LC_ALL=C sort >"$scratch/tracked"
    diff -u --label 'git ls-files' --label "$(basename "$tarball")" "$scratch/tracked" \
      "$scratch/in-tarball" || fail "the tarball's files are not the tracked files"
  else
    fail "dpkg-source made no $(basename "$tarball")"
  fi
fi

changelog_version=$(sed -n '1s/^launch-limiter (\([^)]*\)).*/\1/p' debian/changelog)
[ "$changelog_version" = "$version" ] ||
  fail "debian/changelog's last entry is $changelog_version, the project $version"
news_version=$(sed -n '1s/^launch-limiter \([^ ]*\) .*/\1/p' NEWS)
[ "$news_version" = "$version" ] || fail "NEWS begins with version $news_version, the project is $version"

rpm_file=packaging/launch-limiter.spec
if ! command -v rpmspec >/dev/null || ! command -v rpmlint >/dev/null; then
  skip "the RPM build file: needs rpmspec and rpmlint"
else
  # From a folder of its own, so that nothing beside it helps it.
  cp "$rpm_file" "$scratch/"
  alone=$scratch/$(basename "$rpm_file")
  if rpmspec -P "$alone" >"$scratch/parsed" 2>&1; then
    rpm_version=$(rpmspec -q --srpm --qf '%{version}' "$alone")
    [ "$rpm_version" = "$version" ] || fail "$rpm_file states version $rpm_version, the project $version"
    grep -q '^%changelog$' "$scratch/parsed" && grep -q "^\* .* - $version-1$" "$scratch/parsed" ||
      fail "$rpm_file has no changelog entry for $version-1"
  else
    cat "$scratch/parsed" >&2
    fail "rpmspec -P $rpm_file alone"
  fi
  rpmlint "$alone" >"$scratch/rpmlint" 2>&1 || { cat "$scratch/rpmlint" >&2; fail "rpmlint $rpm_file alone"; }
fi

if ((failures)); then exit 1; fi
if ((skipped == 2)); then exit 77; fi
echo "source package checked"
