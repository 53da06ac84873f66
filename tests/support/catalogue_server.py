"""A stand-in for the studio's web host, for scripted sessions: serves the
cross-promotion catalogue and animated GIF banners on 127.0.0.1.

    catalogue_server.py MODE SECONDS MAX_REQUESTS

MODE "online" serves two good banners, "broken" one cut-off banner. Prints
"ready PORT" once listening and stops after SECONDS or MAX_REQUESTS requests.
"""
import http.server
import json
import sys
import threading


def lzw_codes(indices):
    # Clear code before every 254 pixels keeps every code 9 bits wide.
    clear, end = 256, 257
    codes = []
    for i, v in enumerate(indices):
        if i % 254 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    return codes


def pack(codes, width=9):
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(width, height, palette, frames, delay_cs):
    """frames: lists of width*height palette indices; a 256-entry table."""
    table = bytearray()
    for i in range(256):
        table += bytes(palette[i] if i < len(palette) else (0, 0, 0))
    out = bytearray(b"GIF89a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little") + bytes([0xF7, 0, 0]) + table
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        out += b"\x21\xF9\x04" + bytes([0x04]) + delay_cs.to_bytes(2, "little") + b"\x00\x00"
        out += b"\x2C" + (0).to_bytes(4, "little") + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
        data = pack(lzw_codes(pixels))
        out += b"\x08"
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out += bytes([len(chunk)]) + chunk
        out += b"\x00"
    return bytes(out + b"\x3B")


FONT = {  # 3 x 5 letters, rows from the top
    "P": ["111", "101", "111", "100", "100"], "L": ["100", "100", "100", "100", "111"],
    "A": ["010", "101", "111", "101", "101"], "Y": ["101", "101", "010", "010", "010"],
    "N": ["101", "111", "111", "111", "101"], "O": ["111", "101", "101", "101", "111"],
    "W": ["101", "101", "111", "111", "101"], "!": ["010", "010", "010", "000", "010"],
    " ": ["000", "000", "000", "000", "000"],
}


def banner(colour):
    """A 66 x 20 banner: a coloured board, a light sweeping across, "PLAY NOW!"."""
    w, h, n = 66, 20, 6
    palette = [(24, 36, 72), colour, tuple(min(255, c + 70) for c in colour), (255, 255, 255), (255, 214, 64)]
    frames = []
    for f in range(n):
        px = []
        for y in range(h):
            for x in range(w):
                edge = x in (0, w - 1) or y in (0, h - 1)
                sweep = (x + y - f * 14) % 84 < 6
                px.append(4 if edge else 2 if sweep else 1)
        text = "PLAY NOW!"
        x0 = (w - (len(text) * 4 - 1)) // 2
        for i, ch in enumerate(text):
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        px[(7 + row) * w + x0 + i * 4 + col] = 3 if (i + f) % n else 4
        frames.append(px)
    return gif(w, h, palette, frames, 12)


def main():
    mode, seconds, max_requests = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    good = [banner((210, 70, 60)), banner((60, 150, 90))]
    files = {"/banners/a.gif": good[0], "/banners/b.gif": good[1]}
    if mode == "broken":
        files = {"/banners/a.gif": good[0][: len(good[0]) // 2]}
    served = {"count": 0}

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            served["count"] += 1
            if served["count"] >= max_requests:
                threading.Thread(target=self.server.shutdown, daemon=True).start()
            host = "http://127.0.0.1:%d" % self.server.server_port
            if self.path == "/cross/vorpane_cross.json":
                apps = [{"name": "Berry Drop", "google": "https://play.example/berry", "ios": "",
                         "imageUrl": host + "/banners/a.gif", "weight": 1.0}]
                if mode == "online":
                    apps.append({"name": "Tide Towers", "google": "https://play.example/tide", "ios": "",
                                 "imageUrl": host + "/banners/b.gif", "weight": 1.0})
                body = json.dumps({"open": True, "level": 5, "apps": apps, "urls": []}).encode()
                kind = "application/json"
            elif self.path in files:
                body, kind = files[self.path], "image/gif"
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    timer = threading.Timer(seconds, server.shutdown)
    timer.daemon = True
    timer.start()
    print("ready %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
