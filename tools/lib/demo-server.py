#!/usr/bin/env python3
# The demo's web server on loopback: publishes the files of a folder (the PAD file) and takes
# newsletter subscriptions, a form POST to /tServices/subscribe.php, answering 200 to a form
# that carries an e-mail address and 400 to one that does not. Each subscription is printed,
# decoded, to the log.
#
#   demo-server.py FOLDER
import functools
import http.server
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(min(length, 65536)).decode("utf-8", "replace")
        if urllib.parse.urlsplit(self.path).path != "/tServices/subscribe.php":
            self.send_error(404)
            return
        form = urllib.parse.parse_qs(body, keep_blank_values=True)
        email = form.get("email", [""])[0].strip()
        print("subscription:", {key: values[0] for key, values in form.items()}, flush=True)
        self.send_response(200 if email else 400)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")


def main():
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(f"Serving HTTP on 127.0.0.1 port {server.server_port}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
