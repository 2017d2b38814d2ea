// Brings the game's files to the page: the asset pack in parts (the first, up to the title screen
// and level selection, before the game starts; the others one after another behind it, in the order
// the game wants them), the hashed names of the site's files, and the copies kept for offline play
// (with service-worker.js, which serves them). The build's table of files and parts is in the page
// (<script id="plumwick-site">, written by hosts/web/build/make-site.mjs).
//   plumwickLoader.first        the first part: {files, expected, error, problem}
//   plumwickLoader.streamRest() the parts behind the first may come now
//   plumwickLoader.whole        every part arrived or failed: the same for all of them
//   plumwickLoader.onPart(fn)   fn(files) for each later part as it arrives (whole files only), and
//                               for those that came before, unless {past: false}
//   plumwickLoader.sceneFilesShare(scene)  the share 0..1 of the scene's parts there
//   plumwickLoader.url(name)    a page file's name on the site
//   plumwickLoader.code         the game's compiled WebAssembly module (asked for at once, compiled
//                               as it streams in, beside the pack's first part)
"use strict";
window.plumwickLoader = (() => {
  const STALL_MS = 30000;  // a download that brings nothing for this long is given up
  const RETRY_MS = 15000;  // a failed part is asked for again this often, and when the browser is back online
  const CACHE = "plumwick";
  const HASHED = /\.([0-9a-f]{16})\.[^./]+$/;
  const CHECKED = "X-Plumwick-Checked";  // as service-worker.js reads it
  const tableNode = document.getElementById("plumwick-site");
  const table = tableNode ? JSON.parse(tableNode.textContent) : { files: {}, parts: [], scenes: {} };
  // A scripted run (?script=) is a test's, with a store of its own: it keeps nothing either.
  const scripted = new URLSearchParams(location.search).has("script");
  const offline = !scripted && "serviceWorker" in navigator && "caches" in window && window.isSecureContext;
  const parts = table.parts.map((p) => ({ ...p, received: 0, state: "waiting", files: [] }));
  const listeners = [];
  const delivered = [];  // the later parts' files handed over so far, for a listener that comes late
  const deliver = (files) => {
    if (!files.length) return;
    delivered.push(files);
    for (const fn of listeners) fn(files);
  };
  let keeping = offline;

  const say = (line) => console.warn("plumwick: " + line);
  const page = () => window.plumwickPage;  // the page's loading screen, when it has one

  // ---- one part: its bytes as they come, with a stall guard
  async function download(part) {
    const abort = new AbortController();
    let stall = setTimeout(() => abort.abort(), STALL_MS);
    const chunks = [];
    let received = 0, error = null;
    try {
      const response = await fetch(part.url, { signal: abort.signal });
      if (!response.ok) throw new Error(`the server answered ${response.status} ${response.statusText}`);
      // A kept copy (the service worker hands it over as it is, with its mark) is there whole: read
      // in one go, not chunk by chunk on the page's thread.
      if (response.headers.has(CHECKED)) {
        clearTimeout(stall);
        const bytes = new Uint8Array(await response.arrayBuffer());
        part.received = bytes.length;
        report();
        return { bytes, error: null };
      }
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        part.received = received;
        clearTimeout(stall);
        stall = setTimeout(() => abort.abort(), STALL_MS);
        report();
      }
    } catch (e) {
      error = abort.signal.aborted ? `nothing arrived for ${STALL_MS / 1000} s` : e.message;
    }
    clearTimeout(stall);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return { bytes, error };
  }

  // The files that arrived whole; a cut-short part gives those before the cut.
  // The format: "PWPACK1\n", index length (4 bytes, little endian), JSON index [{path, size}], bytes.
  function unpack(bytes) {
    const magic = new TextDecoder().decode(bytes.subarray(0, 8));
    if (bytes.length < 12 || magic !== "PWPACK1\n") return { files: [], expected: 0, problem: "it is no asset pack" };
    const indexLength = new DataView(bytes.buffer, bytes.byteOffset + 8, 4).getUint32(0, true);
    if (12 + indexLength > bytes.length) return { files: [], expected: 0, problem: "it was cut short" };
    let index;
    try {
      index = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + indexLength)));
    } catch (e) {
      return { files: [], expected: 0, problem: "its index is damaged" };
    }
    const files = [];
    let at = 12 + indexLength;
    for (const entry of index) {
      if (at + entry.size > bytes.length) break;
      files.push({ path: entry.path, bytes: bytes.subarray(at, at + entry.size) });
      at += entry.size;
    }
    return { files, expected: index.length, problem: files.length < index.length ? "it was cut short" : null };
  }

  // ---- the copies kept for offline play; a browser that refuses them: said once, the game runs online
  function refuseKeeping(e) {
    if (!keeping) return;
    keeping = false;
    say(`the browser does not keep the game for offline play (${e.name}: ${e.message}); it runs online`);
  }
  const keeps = [];
  function keep(url, make) {
    const done = keepOne(url, make);
    keeps.push(done);
    return done;
  }
  // A copy under a hashed name is kept only with the bytes that give its name's hash, marked as
  // checked, so the service worker need not read it through before it serves it.
  async function checked(url, response) {
    const hash = new URL(url, location.href).pathname.match(HASHED);
    if (!hash) return response;
    const bytes = await response.arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    if (!Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("").startsWith(hash[1])) {
      say(`${url} arrived with bytes that do not give its name's hash; it is not kept`);
      return null;
    }
    const headers = new Headers(response.headers);
    headers.set(CHECKED, hash[1]);
    return new Response(bytes, { status: response.status, statusText: response.statusText, headers });
  }
  async function keepOne(url, make) {
    if (!keeping) return;
    try {
      const cache = await caches.open(CACHE);
      if (await cache.match(url)) return;
      const response = await make();
      if (!response.ok) return;  // a failed answer is not kept
      const copy = await checked(url, response);
      if (copy) await cache.put(url, copy);
    } catch (e) {
      refuseKeeping(e);
    }
  }
  function keepPart(part, bytes) {
    return keep(part.url, () => new Response(bytes, { headers: { "Content-Type": "application/octet-stream" } }));
  }
  // The page's other files come from the browser's own cache (they are immutable); the page is kept
  // under its address without the query, as the service worker looks it up (it renews it each visit).
  function keepPageFiles() {
    const here = new URL(location.href);
    here.search = "";
    here.hash = "";
    keep(here.href, () => fetch(here.href));
    for (const name of Object.keys(table.files))
      if (!/^assets-.*\.pack$/.test(name)) keep(table.files[name], () => fetch(table.files[name]));
  }

  // ---- progress, for the page's loading screen (the first part) and the scenes that wait
  function report() {
    const first = parts[0];
    if (!first || first.state === "done" || first.state === "failed") return;
    const share = first.size ? Math.min(1, first.received / first.size) : 0;
    if (page()?.showLoadProgress) page().showLoadProgress(share);
    else {
      const bar = document.querySelector("#progress > div");
      if (bar) bar.style.width = `${(100 * share).toFixed(1)}%`;
    }
  }

  async function fetchPart(part) {
    part.state = "loading";
    part.received = 0;
    const { bytes, error } = await download(part);
    const { files, expected, problem } = unpack(bytes);
    part.files = files;
    part.expected = expected;
    part.error = error || problem;
    part.state = part.error ? "failed" : "done";
    if (part.error) say(`the asset pack's part "${part.name}" did not download whole: ${part.error}; ${files.length} files arrived`);
    else keepPart(part, bytes);
    return part;
  }

  const result = (list) => {
    const files = list.flatMap((p) => p.files);
    const expected = list.reduce((n, p) => n + (p.expected || p.count), 0);
    const failed = list.find((p) => p.error);
    return { files, expected, error: failed ? failed.error : null, problem: null };
  };

  // The game's code first: it compiles while the first part streams in and goes into the file system.
  const code = (async () => {
    const response = await fetch(table.files["plumwick.wasm"] || "plumwick.wasm", { credentials: "same-origin" });
    if (!response.ok) throw new Error(`the server answered ${response.status} ${response.statusText}`);
    if (WebAssembly.compileStreaming) {
      try {
        return await WebAssembly.compileStreaming(response.clone());
      } catch (e) {
        // A server that sends it under another type: compiled from its bytes below.
      }
    }
    return WebAssembly.compile(await response.arrayBuffer());
  })();
  code.then(() => performance.mark("plumwick code compiled"), () => {});  // the page says so when it asks for it

  // The first part, then the others in order once streamRest() is called (the page does when the
  // title screen is up, so they take no bandwidth from what it needs); a failed one is asked for
  // again later.
  const first = parts.length ? fetchPart(parts[0]).then((p) => { performance.mark("plumwick first part"); return result([p]); })
    : Promise.resolve({ files: [], expected: 0, error: "the page lists no asset pack", problem: null });
  let streamRest;
  const restAsked = new Promise((resolve) => { streamRest = resolve; });
  const whole = Promise.all([first, restAsked]).then(async ([r]) => {
    for (const p of parts.slice(1)) {
      await fetchPart(p);
      deliver(p.files);
    }
    return parts.length ? result(parts) : r;
  });
  // Copies under hashed names this build does not use are an earlier build's: they go, once this
  // page has every part it could get.
  async function dropOthers() {
    const own = new Set([...Object.values(table.files)].map((n) => new URL(n, location.href).pathname));
    try {
      const cache = await caches.open(CACHE);
      for (const r of await cache.keys()) {
        const p = new URL(r.url).pathname;
        if (HASHED.test(p) && !own.has(p)) await cache.delete(r);
      }
    } catch (e) {
      // Nothing kept to drop.
    }
  }
  const pageKept = whole.then(() => {
    if (!keeping) return;
    keepPageFiles();
    keeps.push(dropOthers());
  });

  let retrying = false;
  async function retry() {
    if (retrying) return;
    retrying = true;
    for (const p of parts.slice(1)) {
      if (p.state !== "failed") continue;
      const had = new Set(p.files.map((f) => f.path));
      await fetchPart(p);
      const fresh = p.files.filter((f) => !had.has(f.path));
      deliver(fresh);
      if (p.state === "done") console.log(`plumwick: the asset pack's part "${p.name}" arrived`);
    }
    retrying = false;
  }
  whole.then(() => {
    window.addEventListener("online", retry);
    setInterval(() => { if (parts.some((p) => p.state === "failed")) retry(); }, RETRY_MS);
  });

  // What the service worker has to say (a damaged copy dropped), on the console.
  if (offline) {
    navigator.serviceWorker.addEventListener("message", (e) => { if (e.data && e.data.say) console.warn(e.data.say); });
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js").catch((e) => say(`no offline play (${e.message})`));
    });
  }

  return {
    first,
    whole,
    code,
    streamRest: () => streamRest(),
    onPart(fn, { past = true } = {}) {
      if (past) for (const files of delivered) fn(files);
      listeners.push(fn);
    },
    url: (name) => table.files[name] || name,
    parts: () => parts.map(({ name, state, received, size }) => ({ name, state, received, size })),
    sceneFilesShare(scene) {
      const needs = (table.scenes[scene] || []).map((n) => parts.find((p) => p.name === n)).filter(Boolean);
      if (needs.every((p) => p.state === "done")) return 1;
      const size = needs.reduce((n, p) => n + p.size, 0);
      const got = needs.reduce((n, p) => n + (p.state === "done" ? p.size : Math.min(p.received, p.size)), 0);
      return size ? Math.min(0.99, got / size) : 1;
    },
    // Settles when every copy asked for is in the cache or refused (for tests).
    kept: async () => {
      await pageKept;
      if (keeping) await navigator.serviceWorker.ready;
      for (let n = 0; n < keeps.length; n = keeps.length) await Promise.all(keeps.slice(n));
      if (!keeping) return [];
      const cache = await caches.open(CACHE);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    },
  };
})();
