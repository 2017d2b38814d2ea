// Serves the page (build-web/site/) on 127.0.0.1 only.
// usage: node serve.mjs SITE [PORT]   (PORT 0 or none: any free port; the address is printed)
// Tests import startServer() and may mount more folders (the simulator scripts) or cut a file
// short to see how the page takes a broken download.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".pack": "application/octet-stream", ".play": "text/plain; charset=utf-8",
  ".png": "image/png",
};

// mounts: {"/scripts": DIR}; cut: {"/assets.pack": bytes} sends only that many bytes and drops the
// connection; missing: ["/assets.pack"] answers 404 for those.
export function startServer({ root, port = 0, mounts = {}, cut = {}, missing = [] }) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let pathname = decodeURIComponent(url.pathname);
    if (pathname.endsWith("/")) pathname += "index.html";
    let base = root, rel = pathname;
    for (const [prefix, dir] of Object.entries(mounts))
      if (pathname.startsWith(prefix + "/")) { base = dir; rel = pathname.slice(prefix.length); }
    const file = path.join(base, path.normalize(rel));
    // Nothing outside the folders served.
    if (missing.includes(pathname) || !file.startsWith(path.resolve(base) + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
      return;
    }
    const size = fs.statSync(file).size;
    res.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": size, "Cache-Control": "no-cache",
    });
    if (cut[pathname] !== undefined) {
      const fd = fs.openSync(file, "r");
      const part = Buffer.alloc(cut[pathname]);
      fs.readSync(fd, part, 0, part.length, 0);
      fs.closeSync(fd);
      res.write(part, () => setTimeout(() => res.destroy(), 50));
      return;
    }
    fs.createReadStream(file).pipe(res);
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
