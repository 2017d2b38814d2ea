// Serves the page (build-web/site/) on 127.0.0.1 only.
// usage: node serve.mjs SITE [PORT]   (PORT 0 or none: any free port; the address is printed)
// A file with a content hash in its name (NAME.HASH.EXT) never changes: the browser may keep it a
// year without asking again. Any other (the page, its service worker) carries an ETag and is
// asked for again each time (304 when unchanged). Each file goes out as the smallest of its forms
// the browser accepts: FILE.br, FILE.gz (made by the build) or FILE itself.
// Tests import startServer() and may mount more folders (the simulator scripts), cut a file short,
// hold it back or count what was sent, to see how the page takes the network.
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".pack": "application/octet-stream", ".play": "text/plain; charset=utf-8",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};
const HASHED = /\.[0-9a-f]{16}\.[^./]+$/;
const IMMUTABLE = "public, max-age=31536000, immutable";
const ENCODINGS = [{ name: "br", ext: ".br" }, { name: "gzip", ext: ".gz" }];

// The encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const item of String(header || "").split(",")) {
    const [name, ...params] = item.trim().split(";").map((s) => s.trim());
    const q = params.find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name.toLowerCase());
  }
  return ok;
}

function etagOf(file) {
  return `"${crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex").slice(0, 16)}"`;
}

// mounts: {"/scripts": DIR}; cut: {"/NAME": bytes} sends only that many bytes (of the form sent)
// and drops the connection; missing: ["/NAME"] answers 404 for those (a function of the path for
// either works too); sent(pathname, bytes, status) is told what each answer carried.
export function startServer({ root, port = 0, mounts = {}, cut = {}, missing = [], sent = null }) {
  const cutOf = (p) => (typeof cut === "function" ? cut(p) : cut[p]);
  const isMissing = (p) => (typeof missing === "function" ? missing(p) : missing.includes(p));
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let pathname;
    try {
      pathname = decodeURIComponent(url.pathname);
    } catch (e) {
      pathname = "/";
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    let base = root, rel = pathname;
    for (const [prefix, dir] of Object.entries(mounts))
      if (pathname.startsWith(prefix + "/")) { base = dir; rel = pathname.slice(prefix.length); }
    const file = path.join(base, path.normalize(rel));
    const answer = (status, headers, body) => {
      res.writeHead(status, headers);
      res.end(body);
      if (sent) sent(pathname, body ? body.length : 0, status);
    };
    // Nothing outside the folders served.
    if (isMissing(pathname) || !file.startsWith(path.resolve(base) + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      answer(404, { "Content-Type": "text/plain" }, "not found\n");
      return;
    }
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", Vary: "Accept-Encoding" };
    if (HASHED.test(path.basename(file))) {
      headers["Cache-Control"] = IMMUTABLE;
    } else {
      headers["Cache-Control"] = "no-cache";
      headers.ETag = etagOf(file);
      if (req.headers["if-none-match"] === headers.ETag) {
        answer(304, headers, null);
        return;
      }
    }
    const ok = accepted(req.headers["accept-encoding"]);
    let form = file, size = fs.statSync(file).size;
    for (const e of ENCODINGS) {
      if (!ok.has(e.name) || !fs.existsSync(file + e.ext)) continue;
      const s = fs.statSync(file + e.ext).size;
      if (s < size) {
        form = file + e.ext;
        size = s;
        headers["Content-Encoding"] = e.name;
      }
    }
    headers["Content-Length"] = size;
    res.writeHead(200, headers);
    const limit = cutOf(pathname);
    if (limit !== undefined && limit !== null) {
      const fd = fs.openSync(form, "r");
      const part = Buffer.alloc(Math.min(limit, size));
      fs.readSync(fd, part, 0, part.length, 0);
      fs.closeSync(fd);
      if (sent) sent(pathname, part.length, 200);
      res.write(part, () => setTimeout(() => res.destroy(), 50));
      return;
    }
    if (sent) sent(pathname, size, 200);
    fs.createReadStream(form).pipe(res);
  });
  // Tests close the server to stand for a network that is gone: open connections go too.
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  server.closeAll = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const s of sockets) s.destroy();
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, "index.html"))) {
    console.error("usage: node serve.mjs SITE [PORT] (SITE: the folder with index.html, e.g. build-web/site)");
    process.exit(2);
  }
  const { url } = await startServer({ root: path.resolve(site), port: Number(port || 0) });
  console.log(`plumwick: the game is served at ${url} (Ctrl-C stops it)`);
}
