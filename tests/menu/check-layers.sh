#!/usr/bin/env bash
# Usage: check-layers.sh SOURCE_DIR
# The menus sit below the network services: the update service and the rest of net/ may use
# the menus, the menus must not use them. Fails for every file of src/menu that includes a
# header of src/net, public (<wyl/name.h>) or private ("name_p.h").
set -euo pipefail
src=$1/src
shopt -s nullglob
headers=()
for header in "$src"/net/wyl/*.h "$src"/net/*.h; do
    headers+=("$(basename "$header")")
done
[ ${#headers[@]} -gt 0 ] || { echo "FAILED: no headers found in $src/net"; exit 1; }
found=0
for file in "$src"/menu/*.cpp "$src"/menu/*.h "$src"/menu/wyl/*.h; do
    for header in "${headers[@]}"; do
        pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^>\"]*/)?${header//./\\.}[>\"]"
        if grep -Eqn "$pattern" "$file"; then
            echo "FAILED: ${file#"$1"/} includes the network header $header"
            found=1
        fi
    done
done
[ $found -eq 0 ] || exit 1
echo "src/menu includes none of the ${#headers[@]} headers of src/net"
