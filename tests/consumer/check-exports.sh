#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The private parts of the library's classes stay inside it: the library exports no symbol of a
# nested Private class.
#
#   check-exports.sh NM LIBRARY
set -euo pipefail
nm=$1
library=$2

symbols=$("$nm" -D -C --defined-only "$library")
# A file that is not the library, or whose symbols cannot be read, proves nothing.
if ! grep -q 'wyl::PageFormat::' <<<"$symbols"; then
    echo "check-exports: no symbol of the library's public classes in $library" >&2
    exit 1
fi

leaks=$(grep -E 'wyl::[A-Za-z0-9_]+::Private\b' <<<"$symbols" || true)
if [ -n "$leaks" ]; then
    echo "check-exports: private parts exported by $library:" >&2
    echo "$leaks" >&2
    exit 1
fi
echo "check-exports: $(wc -l <<<"$symbols") symbols, no private part among them"
