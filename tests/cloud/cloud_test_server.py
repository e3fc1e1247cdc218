#!/usr/bin/env python3
"""A stand-in for the cloud service's REST interface, on the loopback only.

Written from the calls' description alone (it shares nothing with the app's
client), for the cloud tests and for running the app against a local server.

    python3 tests/cloud/cloud_test_server.py --fixture tests/cloud/fixtures/demo.json
        [--port 0] [--cert leaf.pem --key leaf.key]

It listens on 127.0.0.1 (port 0 picks a free one) and prints, one line each,
on standard output:
    LISTENING <port>            once it accepts connections
    REQUEST <json>              for every request: {"method", "path" (with the
                                query), "headers": [[name, value], ...] in the
                                order received, "body": base64}
    OK                          for every command it took
Commands, one JSON object a line on standard input:
    {"fixture": {...}}          replaces the accounts and polars
    {"respond": {"path": "/api/v1/get_polars", "status": 401,
                 "body": "...", "headers": [[n, v]], "count": 1}}
                                answers the next `count` requests to that path
                                (without the query) this way; "status": 0 closes
                                the connection without an answer; with
                                "hold": true the answer waits for a release
    {"release": true}           lets every held answer go
    {"push": "new_polar"}       sends that event to every open push channel
    {"clear": true}             forgets the scripted answers not yet given
    {"quit": true}              stops the server

The fixture (JSON):
    {"accounts": [{"email": "skipper@example.com", "password": "...",
                   "user_id": 42,
                   "devices": [{"name": "$device", "token": "..."}, ...]}],
     "polars": {"42": [{"id": "p1", "name": "Light air",
                        "filename": "light.csv", "content": "..."}]}}
A device named "$device" stands for whatever device name signs in. Every call
but "sign_in" needs the "email" and "device-token" headers of one of the
account's devices; "get_polars" answers 204 for an empty list.

"/websocket" is the push channel (plain WebSocket, websocket_rails events): it
greets each connection with "client_connected", takes subscriptions, and sends
"websocket_rails.ping" every 10 seconds so the client's watchdog sees it alive.
"""

import argparse
import base64
import hashlib
import struct
import http.server
import json
import socketserver
import ssl
import sys
import threading
import urllib.parse

API = "/api/v1/"

lock = threading.Lock()
state = {"fixture": {"accounts": [], "polars": {}}, "respond": [],
         "released": threading.Event(), "channels": []}
WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def emit(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def device_token(device_name, device):
    name = device.get("name", "")
    return (device_name if name == "$device" else name), device.get("token", "")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # requests are reported as REQUEST lines
        pass

    def do_GET(self):
        if (urllib.parse.urlsplit(self.path).path == "/websocket"
                and self.headers.get("Upgrade", "").lower() == "websocket"):
            self.push_channel()
            return
        self.handle_call()

    # ---- the push channel ----

    def push_channel(self):
        key = self.headers.get("Sec-WebSocket-Key", "")
        emit("REQUEST " + json.dumps({"method": "GET", "path": self.path,
                                      "headers": [[k, v] for k, v in self.headers.items()],
                                      "body": ""}))
        accept = base64.b64encode(hashlib.sha1((key + WS_GUID).encode()).digest()).decode()
        self.send_response(101)
        self.send_header("Upgrade", "websocket")
        self.send_header("Connection", "Upgrade")
        self.send_header("Sec-WebSocket-Accept", accept)
        self.end_headers()
        self.wfile.flush()
        self.close_connection = True
        channel = {"send_lock": threading.Lock(), "handler": self, "open": True}
        with lock:
            state["channels"].append(channel)
        self.ws_send_event(channel, "client_connected", {"connection_id": id(self)})
        pinger = threading.Thread(target=self.ws_ping, args=(channel,), daemon=True)
        pinger.start()
        try:
            while True:
                opcode, payload = self.ws_read_frame()
                if opcode is None or opcode == 8:
                    if opcode == 8:
                        self.ws_send(channel, 8, payload[:2])
                    break
                if opcode == 9:
                    self.ws_send(channel, 10, payload)
                elif opcode == 1:
                    emit("PUSH " + payload.decode("utf-8", "replace"))
        finally:
            channel["open"] = False
            with lock:
                state["channels"].remove(channel)

    def ws_read_frame(self):
        head = self.rfile.read(2)
        if len(head) < 2:
            return None, b""
        opcode = head[0] & 0x0F
        length = head[1] & 0x7F
        if length == 126:
            length = struct.unpack("!H", self.rfile.read(2))[0]
        elif length == 127:
            length = struct.unpack("!Q", self.rfile.read(8))[0]
        mask = self.rfile.read(4) if head[1] & 0x80 else b"\0\0\0\0"
        data = self.rfile.read(length)
        return opcode, bytes(b ^ mask[i % 4] for i, b in enumerate(data))

    def ws_send(self, channel, opcode, payload):
        if len(payload) < 126:
            head = struct.pack("!BB", 0x80 | opcode, len(payload))
        elif len(payload) < 65536:
            head = struct.pack("!BBH", 0x80 | opcode, 126, len(payload))
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 127, len(payload))
        with channel["send_lock"]:
            try:
                self.wfile.write(head + payload)
                self.wfile.flush()
            except OSError:
                channel["open"] = False

    def ws_send_event(self, channel, name, data):
        self.ws_send(channel, 1, json.dumps([[name, data]]).encode("utf-8"))

    def ws_ping(self, channel):
        while channel["open"]:
            threading.Event().wait(10)
            if channel["open"]:
                self.ws_send_event(channel, "websocket_rails.ping", {})

    def do_POST(self):
        self.handle_call()

    def handle_call(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        emit("REQUEST " + json.dumps({
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": base64.b64encode(body).decode("ascii"),
        }))
        path = urllib.parse.urlsplit(self.path).path
        forced = self.forced_answer(path)
        if forced is not None:
            if forced.get("hold"):
                with lock:
                    released = state["released"]
                released.wait()  # until {"release": true}; then answers as scripted
            if forced.get("status", 200) == 0:
                self.close_connection = True
                self.connection.shutdown(2)
                return
            self.answer(forced.get("status", 200), forced.get("body", "").encode("utf-8"),
                        forced.get("headers", []))
            return
        if not path.startswith(API):
            self.answer(404, b"{}")
            return
        call = path[len(API):]
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if call == "sign_in" and self.command == "POST":
            self.sign_in(body)
            return
        account = self.authorised()
        if account is None:
            self.json_answer(401, {"errors": ["You need to sign in first."]})
            return
        polars = self.polars_of(account)
        if call == "get_polars" and self.command == "GET":
            listed = [{"id": p["id"], "name": p["name"]} for p in polars]
            if not listed:
                self.answer(204, b"")
            else:
                self.json_answer(200, {"polars": listed})
        elif call == "download_polar" and self.command == "GET":
            wanted = query.get("id", [""])[0]
            for p in polars:
                if str(p["id"]) == wanted:
                    headers = []
                    if p.get("filename") is not None:
                        headers.append(["Content-Disposition",
                                        'attachment; filename="%s"' % p["filename"]])
                    self.answer(200, p.get("content", "").encode("utf-8"), headers)
                    return
            self.json_answer(404, {"errors": ["No such polar."]})
        elif call == "polar_downloaded" and self.command == "GET":
            self.json_answer(200, {})
        elif call == "save_log_file" and self.command == "POST":
            self.json_answer(200, {})
        else:
            self.json_answer(404, {"errors": ["No such call."]})

    def forced_answer(self, path):
        with lock:
            for entry in state["respond"]:
                if entry["path"] == path and entry.get("count", 1) > 0:
                    entry["count"] = entry.get("count", 1) - 1
                    return entry
        return None

    def sign_in(self, body):
        form = urllib.parse.parse_qs(body.decode("utf-8"), keep_blank_values=True)
        email = form.get("email", [""])[0]
        password = form.get("password", [""])[0]
        device_name = form.get("device_name", [""])[0]
        with lock:
            accounts = list(state["fixture"].get("accounts", []))
        for account in accounts:
            if account.get("email") == email and account.get("password") == password:
                devices = [dict(zip(("name", "token"), device_token(device_name, d)))
                           for d in account.get("devices", [])]
                self.json_answer(200, {"devices": devices, "user_id": account.get("user_id")})
                return
        self.json_answer(401, {"errors": ["Invalid email or password."]})

    def authorised(self):
        email = self.headers.get("email")
        token = self.headers.get("device-token")
        with lock:
            accounts = list(state["fixture"].get("accounts", []))
        for account in accounts:
            if account.get("email") != email:
                continue
            for d in account.get("devices", []):
                if token and d.get("token") == token:
                    return account
        return None

    def polars_of(self, account):
        with lock:
            return list(state["fixture"].get("polars", {}).get(str(account.get("user_id")), []))

    def json_answer(self, status, obj):
        self.answer(status, json.dumps(obj).encode("utf-8"),
                    [["Content-Type", "application/json"]])

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if status != 204:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)
        self.wfile.flush()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    tls = None

    def get_request(self):
        sock, address = super().get_request()
        if self.tls is not None:
            # The handshake runs in the request's own thread, at its first read,
            # so a client that never completes it stalls nothing else.
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        pass  # a refused handshake or a dropped client is the client's business


def commands(server):
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        command = json.loads(line)
        with lock:
            if "fixture" in command:
                state["fixture"] = command["fixture"]
            channels = list(state["channels"]) if "push" in command else []
            if command.get("release"):
                state["released"].set()
                state["released"] = threading.Event()
            if command.get("clear"):
                state["respond"] = []
            if "respond" in command:
                state["respond"].append(dict(command["respond"]))
        for channel in channels:
            channel["handler"].ws_send_event(channel, command["push"], {})
        if command.get("quit"):
            emit("OK")
            server.shutdown()
            return
        emit("OK")
    server.shutdown()  # standard input closed: the test is over


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--fixture")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--no-stdin", action="store_true",
                        help="take no commands (run in the background until killed)")
    args = parser.parse_args()
    if args.fixture:
        with open(args.fixture, encoding="utf-8") as f:
            state["fixture"] = json.load(f)
    server = Server(("127.0.0.1", args.port), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)
        server.tls = context
    emit("LISTENING %d" % server.server_address[1])
    if not args.no_stdin:
        threading.Thread(target=commands, args=(server,), daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.05)
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
