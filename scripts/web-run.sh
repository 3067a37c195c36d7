#!/usr/bin/env bash
# Builds the web app and serves it on this machine (no HTTPS needed on
# localhost): prints the address to open; Ctrl+C stops it. PORT picks the
# port (8080 unless set).
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
EXTRA_PACKAGES=python3 "$root/scripts/web-build.sh" >/dev/null
port=${PORT:-8080}
echo "Quintaro on http://localhost:$port/"
cd "$root/build-web/site"
# Python does not know the manifest type; no-cache has the browser ask
# for a rebuilt file at once.
exec python3 -c '
import http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".webmanifest": "application/manifest+json"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
' "$port"
