#!/bin/sh
# Runs a program and passes when it exits with STATUS and prints its usage on STREAM.
#   expect_usage.sh STATUS stdout|stderr PROGRAM ARGS...
status=$1
stream=$2
shift 2
if [ "$stream" = stdout ]; then
    out=$("$@" 2>/dev/null)
else
    out=$("$@" 2>&1 >/dev/null)
fi
code=$?
printf '%s\n' "$out"
if [ "$code" -ne "$status" ]; then
    echo "exit status $code, expected $status" >&2
    exit 1
fi
case "$out" in
*"usage: "*) exit 0 ;;
esac
echo "no usage on $stream" >&2
exit 1
