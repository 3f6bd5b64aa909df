#!/usr/bin/env bash
# scripts/install-deps.sh run by a user who is neither root nor has sudo: one line naming what is
# missing and the command to run, a non-zero exit, and no attempt to install.
# The missing package is one no machine has; the PATH holds only what the script needs, no sudo.
set -uo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
for tool in bash env id dpkg-query grep; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
chmod 755 "$bin"
missing=flipduel-test-no-such-package

if [ "$(id -u)" -eq 0 ]; then
  run=(runuser -u nobody -- env "PATH=$bin")
else
  run=(env "PATH=$bin")
fi
out=$("${run[@]}" bash "$script" "$missing" 2>&1)
code=$?
expected="install-deps: missing Debian packages: $missing; as root, run: apt-get install $missing"
if [ "$code" -eq 0 ] || [ "$out" != "$expected" ]; then
  echo "exit $code, printed:"
  echo "$out"
  echo "expected a non-zero exit and: $expected"
  exit 1
fi
echo "ok: $out"
