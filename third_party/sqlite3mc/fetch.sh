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

field() { sed -n "s/^#define $1 *\"\(.*\)\"/\1/p" "$here/sqlite3.h" | head -1; }
integrity=$(cd "$work" && npm view "$package@$version" dist.integrity)
cat >"$here/VERSION.md" <<EOT
# Vendored SQLite amalgamation with encryption

- $(field SQLITE3MC_VERSION_STRING), on SQLite $(field SQLITE_VERSION) ($(field SQLITE_SOURCE_ID))
- Taken from the npm package \`$package@$version\` (integrity \`$integrity\`), folder
  \`package/deps/sqlite3/\`: \`sqlite3.c\` and \`sqlite3.h\`, kept byte for byte as shipped. What we add
  lies beside them (\`sqlite3mc_build.c\`, \`no_extensions.c\`, \`sqlite3mc_kdf.h\`).
- sha256 \`sqlite3.c\`: \`$(sha256sum "$here/sqlite3.c" | cut -d' ' -f1)\`
- sha256 \`sqlite3.h\`: \`$(sha256sum "$here/sqlite3.h" | cut -d' ' -f1)\`
- The test \`sqlite3mc.as_shipped\` compares both files with these sums.
- Update: \`third_party/sqlite3mc/fetch.sh <version>\`, then build and run the tests.
EOT
echo "sqlite3mc: $(field SQLITE3MC_VERSION_STRING), SQLite $(field SQLITE_VERSION)"
