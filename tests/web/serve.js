// Serves the built page on 127.0.0.1 (a free port unless one is given), gzipped as a web
// server would send it. `node tests/web/serve.js [DIR] [PORT] [HOST]`.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
};

function serve(dir, port = 0, host = "127.0.0.1") {
  const root = path.resolve(dir);
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split("?")[0]);
    const file = path.join(root, url === "/" ? "index.html" : url);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    let body = gzipped.get(file);
    if (!body) {
      body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
      gzipped.set(file, body);
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-cache" };
    if (/gzip/.test(req.headers["accept-encoding"] || "")) {
      headers["Content-Encoding"] = "gzip";
    } else {
      body = fs.readFileSync(file);
    }
    headers["Content-Length"] = body.length;
    server.bytesSent += body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  server.bytesSent = 0;  // bodies as sent (gzipped), for the first visit's size
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

module.exports = { serve };

if (require.main === module) {
  const dir = process.argv[2] || path.join(__dirname, "../../build/web/page");
  serve(dir, +(process.argv[3] || 8080), process.argv[4] || "127.0.0.1").then((s) => {
    const a = s.address();
    console.log(`serving ${dir} on http://${a.address}:${a.port}/`);
  });
}
