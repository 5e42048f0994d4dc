#!/bin/sh
# Stands in for the texture compressor, a Windows program: appends its arguments, one a line,
# and a line "--" to "Arguments.txt" beside itself, copies "Small.dds" beside itself to the
# path after -out and exits with $COMPRESSOR_EXIT_CODE (0 when unset).
here=$(dirname "$0")
for argument in "$@"; do
    printf '%s\n' "$argument" >> "$here/Arguments.txt"
done
printf '%s\n' "--" >> "$here/Arguments.txt"
previous=""
for argument in "$@"; do
    if [ "$previous" = "-out" ]; then
        cp "$here/Small.dds" "$argument"
    fi
    previous=$argument
done
exit "${COMPRESSOR_EXIT_CODE:-0}"
