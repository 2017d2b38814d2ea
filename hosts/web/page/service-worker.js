// Offline play: serves the page's files kept in the cache "plumwick" (the page's loader keeps
// them). A file under a hashed name (NAME.HASH.EXT, the first 16 hex digits of its SHA-256) is
// served from the cache only when its bytes still give that hash, so a damaged copy is dropped and
// fetched again, and a page of another build, which asks for other names, never gets this build's
// files. The page itself comes from the network when it can, else from the cache.
"use strict";
const CACHE = "plumwick";
const HASHED = /\.([0-9a-f]{16})\.[^./]+$/;

self.addEventListener("install", () => self.skipWaiting());
// The page's request starts while the worker itself is still starting (navigation preload).
self.addEventListener("activate", (e) => e.waitUntil(Promise.all([
  self.clients.claim(),
  self.registration.navigationPreload ? self.registration.navigationPreload.enable() : null,
])));

self.addEventListener("fetch", (e) => {
  const request = e.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    e.respondWith(thePage(request, e.preloadResponse));
    return;
  }
  const hashed = url.pathname.match(HASHED);
  if (hashed) e.respondWith(hashedFile(request, hashed[1], e.clientId));
});

// The address without its query: one kept copy of the page, whatever the address asked.
const pageKey = (request) => {
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  return url.href;
};

async function thePage(request, preloaded) {
  try {
    const response = (await Promise.resolve(preloaded).catch(() => null)) || (await fetch(request));
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((c) => c.put(pageKey(request), copy)).catch(() => {
        // Storage refused: the page says so itself when it keeps its files.
      });
    }
    return response;
  } catch (e) {
    const kept = await caches.open(CACHE).then((c) => c.match(pageKey(request)));
    return kept || Response.error();
  }
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function hashedFile(request, hash, clientId) {
  let cache = null;
  try {
    cache = await caches.open(CACHE);
  } catch (e) {
    return fetch(request);
  }
  const kept = await cache.match(request.url);
  if (kept) {
    // The kept response itself goes out, not a copy of its bytes: the browser keeps the compiled
    // code of a kept wasm file with it.
    const answer = kept.clone();
    if ((await sha256(await kept.arrayBuffer())).startsWith(hash)) return answer;
    await cache.delete(request.url);
    const name = new URL(request.url).pathname.split("/").pop();
    tell(clientId, `plumwick: the kept copy of ${name} was damaged; it is dropped and fetched again`);
    return fetch(new Request(request, { cache: "reload" }));  // past the browser's own cache too
  }
  return fetch(request);
}

async function tell(clientId, line) {
  const client = clientId ? await self.clients.get(clientId) : null;
  const all = client ? [client] : await self.clients.matchAll({ includeUncontrolled: true });
  for (const c of all) c.postMessage({ say: line });
}
