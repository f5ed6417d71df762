#!/bin/sh
# Runs the program for help2man, which reads the synopsis from a "Usage:" line and "or:"
# lines. Our --help aligns the other forms under the first and wraps long ones; here each form
# becomes one "or:" line so that the man page's SYNOPSIS holds all of them. The terminal's
# --help stays as it is.
program="$1"
shift
"$program" "$@" | awk '
    NR == 1 && /^Usage: / { usage = 1; form = $0; next }
    usage && /^       [^ ]/ { print form; form = "  or:  " substr($0, 8); next }
    usage && /^        +[^ ]/ { sub(/^ +/, ""); form = form " " $0; next }
    usage { print form; usage = 0 }
    { print }
    END { if (usage) print form }
'
