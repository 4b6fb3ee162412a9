#!/usr/bin/env python3
"""How long the language server takes to answer an edit of the stored scenario's train text
with a rolling-stock file beside it: none, the example, and the worst files of each kind up to
the reader's 1 MiB (a mapping of keys the parser reads whole, a train that crawls). The time
from each didOpen or didChange sent to the train text's diagnostics published, over EDITS edits,
median and largest, against the bound of 200 ms; a file slow to read is read on a worker, and
its warnings follow in a later publish.

    bench/lsp_stock_bench.py [BIN_DIR] [EDITS]     (default: build/bin, 20)

Exits 1 when an answer passes the bound.
"""
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

BOUND = 0.200
LIMIT = 1024 * 1024


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if not line:
            return None
        if line in (b"\r\n", b"\n"):
            break
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    return json.loads(stream.read(length))


def published(server, uri):
    """Reads messages until the diagnostics of uri come; returns them."""
    while True:
        message = read_message(server.stdout)
        if message is None:
            raise RuntimeError("the server ended")
        if message.get("method") == "textDocument/publishDiagnostics" and \
                message["params"]["uri"] == uri:
            return message["params"]["diagnostics"]


def one_case(railscen, folder, edits):
    train = folder / "VELARO-CUSTRA _R 40817-.txt"
    uri = train.resolve().as_uri()
    text = train.read_bytes().decode("cp1252")
    server = subprocess.Popen([railscen, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    send = lambda m: (server.stdin.write(frame(m)), server.stdin.flush())
    send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
    read_message(server.stdout)
    send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    times = []
    started = time.perf_counter()
    send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
          "params": {"textDocument": {"uri": uri, "languageId": "railscen-train", "version": 1,
                                      "text": text}}})
    published(server, uri)
    times.append(time.perf_counter() - started)
    for version in range(2, edits + 2):
        text = "- edit %d\r\n" % version + text
        started = time.perf_counter()
        send({"jsonrpc": "2.0", "method": "textDocument/didChange",
              "params": {"textDocument": {"uri": uri, "version": version},
                         "contentChanges": [{"text": text}]}})
        published(server, uri)
        times.append(time.perf_counter() - started)
    send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    send({"jsonrpc": "2.0", "method": "exit"})
    server.stdin.close()
    server.wait(timeout=30)
    return times


def fill(path, base, lines):
    """The example followed by generated lines, up to the reader's limit."""
    out = bytearray(base)
    i = 0
    while len(out) < LIMIT - 64:
        out += lines(i).encode()
        i += 1
    path.write_bytes(bytes(out[:LIMIT]))


def main():
    bin_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/bin").resolve()
    edits = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    railscen = str(bin_dir / "railscen")
    examples = pathlib.Path(__file__).resolve().parent.parent / "examples"
    base = (examples / "regional-emu.yaml").read_bytes()
    cases = {
        "no rolling stock": None,
        "the example": lambda p: p.write_bytes(base),
        "1 MiB of keys": lambda p: fill(p, base, lambda i: "ignored_%d: 0\n" % i),
        "1 MiB list": lambda p: fill(p, base + b"  - [1", lambda i: ",1" * 64),
    }
    worst = 0.0
    print("%-18s %8s %8s %8s" % ("beside the texts", "open ms", "median", "largest"))
    for name, make in cases.items():
        with tempfile.TemporaryDirectory() as work:
            folder = pathlib.Path(work)
            subprocess.run([railscen, "sources", str(folder)], check=True,
                           stdout=subprocess.DEVNULL)
            if make is not None:
                make(folder / "stock.yaml")
            times = one_case(railscen, folder, edits)
        worst = max(worst, max(times))
        print("%-18s %8.1f %8.1f %8.1f" % (name, times[0] * 1000,
                                           statistics.median(times[1:]) * 1000,
                                           max(times[1:]) * 1000))
    print("largest answer %.1f ms against %d ms" % (worst * 1000, BOUND * 1000))
    return 0 if worst <= BOUND else 1


if __name__ == "__main__":
    sys.exit(main())
