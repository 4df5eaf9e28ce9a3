#!/usr/bin/env bash
# Installs the node packages of the reader tests into FOLDER (the build
# tree), beside copies of their scripts; does nothing when they are there
# already. Exits 77 (a skip for CTest) where node or npm is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node or npm is not installed: the reader tests are skipped" >&2
    exit 77
fi
mkdir -p "$folder"
cp "$here/package.json" "$here"/*.mjs "$folder/"
installed() {
    node -e 'for (const [name, version] of Object.entries(require(process.argv[1]).dependencies))
                 if (require(`${process.argv[2]}/node_modules/${name}/package.json`).version !== version) process.exit(1)' \
        "$folder/package.json" "$folder" 2>/dev/null
}
installed && exit 0
npm install --prefix "$folder" --no-audit --no-fund --no-package-lock --loglevel=error
installed
