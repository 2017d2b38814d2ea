// Offline play: serves the page's files kept in the cache "plumwick" (the page's loader keeps
// them). A file under a hashed name (NAME.HASH.EXT, the first 16 hex digits of its SHA-256) is
// served from the cache only when its bytes give that hash: the loader checks them when it keeps a
// copy and says so in the copy's header "X-Plumwick-Checked"; a copy without it is checked here once
// (then marked), and a damaged one is dropped and fetched again. A page of another build asks for
// other names, so it never gets this build's files. The page itself comes from its kept copy at once
// and is fetched again behind it: a newer page is kept for the next visit (its own files have names
// of their own, so an older page still gets its own; until the newer page's files are kept, a visit
// offline starts on the page before it).
"use strict";
const CACHE = "plumwick";
const HASHED = /\.([0-9a-f]{16})\.[^./]+$/;
const CHECKED = "X-Plumwick-Checked";  // on a kept copy whose bytes were found to give its name's hash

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
    const fresh = freshPage(request, e.preloadResponse);
    e.waitUntil(fresh.kept);  // the worker lives on until the newer page is kept
    e.respondWith(thePage(request, fresh.response));
    return;
  }
  const hashed = url.pathname.match(HASHED);
  if (hashed) e.respondWith(hashedFile(e, hashed[1]));
});

// The address without its query: one kept copy of the page, whatever the address asked.
const pageKey = (request) => {
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  return url.href;
};

// The page that started before the kept one came (kept while its files are, for a visit offline).
const previousKey = (request) => pageKey(request) + "?previous";

// The page from the network; kept for the next visit when it came whole.
function freshPage(request, preloaded) {
  const got = (async () => {
    const response = (await Promise.resolve(preloaded).catch(() => null)) || (await fetch(request));
    return { response, copy: response.ok ? response.clone() : null };
  })();
  const kept = got.then(({ copy }) => copy && keepPage(request, copy)).catch(() => {
    // Offline, or storage refused: the page says so itself when it keeps its files.
  });
  return { response: got.then((g) => g.response), kept };
}

// A newer page takes the kept one's place; the one it replaces stays as the previous while its own
// files are all kept, so that a visit offline before the newer page has kept its files still starts.
async function keepPage(request, fresh) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(pageKey(request));
  if (kept) {
    const [keptText, freshText] = await Promise.all([kept.clone().text(), fresh.clone().text()]);
    if (keptText === freshText) return;  // the same page: nothing to write
    if (await filesKept(cache, pageKey(request), keptText)) await cache.put(previousKey(request), kept);
  }
  await cache.put(pageKey(request), fresh);
}

// Whether the files a page needs to start are kept: its own files and the pack's first part, as its
// table of the site lists them (a page without one: nothing to check).
async function filesKept(cache, base, html) {
  const found = html.match(/<script id="plumwick-site" type="application\/json">(.*?)<\/script>/s);
  let table;
  try {
    table = JSON.parse(found[1]);
  } catch (e) {
    return true;
  }
  const names = [...Object.values(table.files || {}).filter((n) => !/^assets-.*\.pack$/.test(n)),
                 ...(table.parts || []).slice(0, 1).map((p) => p.url)];
  const kept = await Promise.all(names.map((n) => cache.match(new URL(n, base).href)));
  return kept.every(Boolean);
}

// The kept page at once when its files are kept too; else the network's (a newer page whose files
// it keeps as it runs), and offline the previous page, whose files are kept.
async function thePage(request, fresh) {
  let cache = null, kept = null;
  try {
    cache = await caches.open(CACHE);
    kept = await cache.match(pageKey(request));
    if (kept && (await filesKept(cache, pageKey(request), await kept.clone().text()))) return kept;
  } catch (e) {
    // Nothing kept to start on.
  }
  try {
    return await fresh;
  } catch (e) {
    const previous = cache ? await cache.match(previousKey(request)).catch(() => null) : null;
    return previous || kept || Response.error();
  }
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function hashedFile(e, hash) {
  const request = e.request;
  let cache = null;
  try {
    cache = await caches.open(CACHE);
  } catch (error) {
    return fetch(request);
  }
  const kept = await cache.match(request.url);
  // The kept response itself goes out, not a copy of its bytes: the browser keeps the compiled
  // code of a kept wasm file with it.
  if (kept && kept.headers.get(CHECKED) === hash) return kept;
  if (kept) {
    const answer = kept.clone();
    const bytes = await kept.arrayBuffer();
    if ((await sha256(bytes)).startsWith(hash)) {
      e.waitUntil(markChecked(cache, request.url, answer.clone(), bytes, hash));
      return answer;
    }
    await cache.delete(request.url);
    const name = new URL(request.url).pathname.split("/").pop();
    tell(e.clientId, `plumwick: the kept copy of ${name} was damaged; it is dropped and fetched again`);
    return fetch(new Request(request, { cache: "reload" }));  // past the browser's own cache too
  }
  return fetch(request);
}

// A copy kept before copies were checked when kept: checked now, it is kept again marked, once.
async function markChecked(cache, url, kept, bytes, hash) {
  const headers = new Headers(kept.headers);
  headers.set(CHECKED, hash);
  await cache.put(url, new Response(bytes, { status: kept.status, statusText: kept.statusText, headers })).catch(() => {});
}

async function tell(clientId, line) {
  const client = clientId ? await self.clients.get(clientId) : null;
  const all = client ? [client] : await self.clients.matchAll({ includeUncontrolled: true });
  for (const c of all) c.postMessage({ say: line });
}
