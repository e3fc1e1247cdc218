#!/usr/bin/env python3
"""A boat's NMEA multiplexer on the loopback for long runs: listens on
127.0.0.1 (port 0 unless given), prints the port, and sends every client the
log's lines over and over at SPEED times the log's pace (LINES_PER_SECOND),
until --seconds have passed."""
import argparse
import socket
import sys
import threading
import time


def serve(conn, lines, rate, deadline):
    try:
        sent = 0
        start = time.monotonic()
        while time.monotonic() < deadline:
            due = int((time.monotonic() - start) * rate)
            if due > sent:
                chunk = b"".join(lines[i % len(lines)] for i in range(sent, due))
                conn.sendall(chunk)
                sent = due
            time.sleep(0.02)
    except OSError:
        pass
    finally:
        print(f"client sent {sent} lines", file=sys.stderr, flush=True)
        conn.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("log")
    p.add_argument("--speed", type=float, default=20)
    p.add_argument("--lines-per-second", type=float, default=9)
    p.add_argument("--seconds", type=float, default=1800)
    p.add_argument("--port", type=int, default=0)
    a = p.parse_args()
    with open(a.log, "rb") as f:
        lines = [l.rstrip(b"\r\n") + b"\r\n" for l in f if l.strip()]
    deadline = time.monotonic() + a.seconds
    srv = socket.socket()
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", a.port))
    srv.listen(4)
    srv.settimeout(1)
    print(srv.getsockname()[1], flush=True)
    while time.monotonic() < deadline:
        try:
            conn, _ = srv.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn, lines, a.lines_per_second * a.speed, deadline),
                         daemon=True).start()
    srv.close()


if __name__ == "__main__":
    sys.exit(main())
