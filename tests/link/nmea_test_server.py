#!/usr/bin/env python3
"""A stand-in NMEA 0183 source for local runs: a TCP server on the loopback
that replays a log file, line by line, to every client that connects, over
and over (python3, standard library only).

    python3 tests/link/nmea_test_server.py --log FILE [--port PORT] [--rate LINES_PER_S]

--port 0 (the default) takes a free port; the port in use is printed as
"port N" on the first line of stdout. What a client sends (the app's keep-alive
"u") is read and dropped. Stops on Ctrl-C or when stdin closes with --stdin-stop.
"""
import argparse
import socket
import sys
import threading
import time


def serve_client(conn, lines, rate):
    conn.settimeout(0)
    pause = 1.0 / rate if rate > 0 else 0
    try:
        while True:
            for line in lines:
                try:
                    conn.recv(4096)
                except (BlockingIOError, socket.timeout):
                    pass
                conn.sendall(line)
                if pause:
                    time.sleep(pause)
    except OSError:
        pass
    finally:
        conn.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--rate", type=float, default=50.0)
    parser.add_argument("--stdin-stop", action="store_true")
    args = parser.parse_args()
    with open(args.log, "rb") as f:
        lines = [l.rstrip(b"\r\n") + b"\r\n" for l in f if l.strip()]
    if not lines:
        sys.exit("the log holds no lines")
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.port))
    server.listen(4)
    print("port %d" % server.getsockname()[1], flush=True)
    if args.stdin_stop:
        threading.Thread(target=lambda: (sys.stdin.read(), server.close()), daemon=True).start()
    try:
        while True:
            conn, _ = server.accept()
            threading.Thread(target=serve_client, args=(conn, lines, args.rate),
                             daemon=True).start()
    except (KeyboardInterrupt, OSError):
        pass


if __name__ == "__main__":
    main()
