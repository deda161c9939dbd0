#!/bin/sh
# Starts the patient CD's viewer.  The viewer finds its settings and the patient's study database
# beside itself in bin/.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/bin/START" "$@"
