#!/usr/bin/env python3
"""The asset service for the cloud client's tests: Python's http.server over ssl on loopback.

Serves the folder given by --root: <root>/<pool>/<name> are the assets, listed with their size
and modification time.  Lines of <root>/<pool>.extra are listed as further names that are not
served; a file <root>/<pool>.delay (<root>/<pool>/<name>.delay) holds the seconds to wait before
answering that pool's list (that file's download);
a file <root>/<pool>/<name>.status holds a status to answer that file's download with.
The login takes --user and --password; the user names "status-NNN" and "no-session" give that
status or an answer without a session id.  Each request's call and pool are appended to
<root>/requests.log.  Prints the port, then serves until killed.
"""
import argparse
import email.utils
import http.server
import json
import os
import ssl
import sys
import time

SESSION = "session-7f3a"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *unused):
            pass

        def answer(self, status, body, headers=()):
            data = body if isinstance(body, bytes) else json.dumps(body).encode()
            self.send_response(status)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Content-Type", "application/octet-stream" if isinstance(body, bytes) else "application/json")
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            try:
                request = json.loads(self.rfile.read(length) or b"{}")
            except ValueError:
                return self.answer(400, {"success": False})
            call = self.path.split("/api/", 1)[-1]
            with open(os.path.join(args.root, "requests.log"), "a") as log:
                log.write("%s %s\n" % (call, request.get("pool", "")))
            if call == "login":
                user = request.get("username", "")
                if user.startswith("status-"):
                    return self.answer(int(user[7:]), {"success": False})
                if user == "no-session":
                    return self.answer(200, {"success": True})
                if user == args.user and request.get("password") == args.password:
                    return self.answer(200, {"success": True, "session_id": SESSION})
                return self.answer(401, {"success": False})
            if request.get("session_id") != SESSION:
                return self.answer(401, {"success": False})
            pool = os.path.basename(request.get("pool", ""))
            folder = os.path.join(args.root, pool)
            if call == "asset/list":
                delay = os.path.join(args.root, pool + ".delay")
                if os.path.isfile(delay):
                    with open(delay) as seconds:
                        time.sleep(float(seconds.read().strip()))
                assets = []
                if os.path.isdir(folder):
                    for name in sorted(os.listdir(folder)):
                        path = os.path.join(folder, name)
                        if name.endswith((".status", ".delay")) or not os.path.isfile(path):
                            continue
                        info = os.stat(path)
                        assets.append({"name": name, "size": info.st_size, "date": int(info.st_mtime)})
                extra = os.path.join(args.root, pool + ".extra")
                if os.path.isfile(extra):
                    with open(extra) as names:
                        assets += [{"name": line.rstrip("\n"), "size": 1, "date": 1} for line in names]
                return self.answer(200, {"success": True, "assets": assets})
            if call == "asset/file":
                name = request.get("name", "")
                path = os.path.join(folder, os.path.basename(name))
                if os.path.isfile(path + ".status"):
                    with open(path + ".status") as status:
                        return self.answer(int(status.read().strip()), {"success": False})
                if os.path.basename(name) != name or not os.path.isfile(path):
                    return self.answer(404, {"success": False})
                if os.path.isfile(path + ".delay"):
                    with open(path + ".delay") as seconds:
                        time.sleep(float(seconds.read().strip()))
                with open(path, "rb") as data:
                    body = data.read()
                modified = email.utils.formatdate(int(os.stat(path).st_mtime), usegmt=True)
                return self.answer(200, body, [("Last-Modified", modified)])
            return self.answer(404, {"success": False})

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
