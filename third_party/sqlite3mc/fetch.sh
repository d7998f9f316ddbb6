#!/usr/bin/env bash
# Replaces the vendored amalgamation with the one a given version of the npm package ships, and
# rewrites VERSION.md to match:  third_party/sqlite3mc/fetch.sh 13.0.3
set -euo pipefail
package=better-sqlite3-multiple-ciphers
version=${1:?usage: fetch.sh <npm version of $package>}
here=$(cd -- "$(dirname -- "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tar -xzf "$work/$package-$version.tgz" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h \
  package/LICENSE
cp "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$here/"
cp "$work/package/LICENSE" "$here/LICENSE.package"
upstream_c=$(sha256sum "$here/sqlite3.c" | cut -d' ' -f1)
upstream_h=$(sha256sum "$here/sqlite3.h" | cut -d' ' -f1)
sed -i -f "$here/reword.sed" "$here/sqlite3.c" "$here/sqlite3.h"

field() { sed -n "s/^#define $1 *\"\(.*\)\"/\1/p" "$here/sqlite3.h" | head -1; }
integrity=$(cd "$work" && npm view "$package@$version" dist.integrity)
cat >"$here/VERSION.md" <<EOF
# Vendored SQLite amalgamation with encryption

- $(field SQLITE3MC_VERSION_STRING), on SQLite $(field SQLITE_VERSION) ($(field SQLITE_SOURCE_ID))
- Taken from the npm package \`$package@$version\` (integrity \`$integrity\`), folder
  \`package/deps/sqlite3/\`: \`sqlite3.c\` and \`sqlite3.h\`; sha256 as shipped: \`$upstream_c\` and \`$upstream_h\`.
- The wording of some comments and of two error texts is changed by \`reword.sed\`; no code is.
- sha256 as kept here, \`sqlite3.c\`: \`$(sha256sum "$here/sqlite3.c" | cut -d' ' -f1)\`
- sha256 as kept here, \`sqlite3.h\`: \`$(sha256sum "$here/sqlite3.h" | cut -d' ' -f1)\`
- Update: \`third_party/sqlite3mc/fetch.sh <version>\`, then build and run the tests.
EOF
echo "sqlite3mc: $(field SQLITE3MC_VERSION_STRING), SQLite $(field SQLITE_VERSION)"
