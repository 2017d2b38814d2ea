// The browser build's tests, in Debian's headless Chromium (WebGL through SwiftShader) driven by
// puppeteer-core. Run by ./test through scripts/web.sh:
//   node tests/web/run.mjs SITE GAME    SITE: build-web/site, GAME: the native build/plumwick
// Prints one line per test and ends with "N passed, M failed" (exit status 1 on any failure).
import { execFileSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { startServer } from "../../hosts/web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const [site, game] = process.argv.slice(2).map((p) => path.resolve(p));
const scriptsDir = path.join(repo, "tests/scripts");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "plumwick-web-"));
const CHROMIUM = process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium";
// Per channel, out of 255: what two rasterisers (SwiftShader in the page, Mesa's llvmpipe off-screen)
// may differ by in rounding a blend or a sample (measured: at most 5); a missing picture, a wrong
// position or a wrong blend differs far more.
const CHANNEL_TOLERANCE = 8;
const MAX_FAR_PIXELS = 0.001;  // the share of pixels allowed beyond it

function launch(extra = []) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio", ...extra];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
}

// The native headless run of a script: its event log lines.
function nativeLog(script, { seed, language, render, assets, cwd = work } = {}) {
  const log = path.join(cwd, "native.log"), store = path.join(cwd, "native-store.xml");
  fs.rmSync(store, { force: true });
  execFileSync(game, ["--headless", ...(render ? ["--render"] : []), ...(seed ? ["--seed", seed] : []),
    ...(language ? ["--language", language] : []), ...(assets ? ["--assets", assets] : []),
    "--script", script, "--log", log, "--store", store], { cwd, stdio: "pipe" });
  return fs.readFileSync(log, "utf8").split("\n").filter(Boolean);
}

function firstDifference(a, b) {
  for (let i = 0; i < Math.max(a.length, b.length); ++i)
    if (a[i] !== b[i]) return `line ${i + 1}:\n    native: ${a[i]}\n    page:   ${b[i]}`;
  return null;
}

async function openPage(browser, url, { touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: touch });
  page.consoleLines = [];
  page.on("console", (m) => page.consoleLines.push(m.text()));
  page.on("pageerror", (e) => page.consoleLines.push("pageerror: " + e.message));
  // A scripted page runs its whole script in one go: what is waited for is window.plumwickDone.
  await page.goto(url, { waitUntil: "domcontentloaded", timeout: 120000 });
  return page;
}

async function waitReady(page) {
  await page.waitForFunction("window.plumwick || window.plumwickDone", { timeout: 60000 });
}

// The site's table of files and parts, as the page has it (hosts/web/build/make-site.mjs).
const siteTable = JSON.parse(fs.readFileSync(path.join(site, "index.html"), "utf8")
  .match(/<script id="plumwick-site" type="application\/json">(.*?)<\/script>/s)[1]);
// The bytes the server sends for a file to a browser that takes brotli.
const sentSize = (pathname) => {
  const file = path.join(site, pathname);
  return Math.min(...[file, file + ".br", file + ".gz"].filter((f) => fs.existsSync(f)).map((f) => fs.statSync(f).size));
};

// ---------------------------------------------------------------- the tests

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test("every simulator script gives the native event log in the page", async ({ browser, url }) => {
  const scripts = fs.readdirSync(scriptsDir).filter((f) => f.endsWith(".play")).sort();
  const problems = [];
  const one = async (file) => {
    const text = fs.readFileSync(path.join(scriptsDir, file), "utf8");
    const seed = (text.match(/^#seed +(\d+)/m) || [])[1];
    const language = (text.match(/^#language +(\S+)/m) || [])[1];
    // The log CTest's run of the script left (./test runs CTest first), unless the game or the script changed since.
    const kept = path.join(path.dirname(game), "tests/scripts", file.replace(/\.play$/, ".log"));
    const fresh = (f) => fs.existsSync(f) && fs.statSync(f).mtimeMs > Math.max(fs.statSync(game).mtimeMs,
      fs.statSync(path.join(scriptsDir, file)).mtimeMs);
    const native = fresh(kept)
      ? fs.readFileSync(kept, "utf8").split("\n").filter(Boolean)
      : nativeLog(path.join(scriptsDir, file), { seed, language, render: /^screenshot /m.test(text),
        cwd: fs.mkdtempSync(path.join(work, "script-")) });
    const page = await openPage(browser, `${url}?script=/scripts/${file}&log=1${seed ? `&seed=${seed}` : ""}` +
      (language ? `&language=${language}` : ""));
    await page.waitForFunction("window.plumwickDone", { timeout: 300000 });
    const { status } = await page.evaluate("window.plumwickDone");
    const web = await page.evaluate("window.plumwickLog");
    const printed = page.consoleLines.filter((l) => l.startsWith("plumwick-log ")).map((l) => l.slice(13));
    await page.close();
    const diff = firstDifference(native, web);
    if (status !== 0) problems.push(`${file}: the page's run ended with status ${status}`);
    else if (diff) problems.push(`${file}: ${diff}`);
    else if (firstDifference(web, printed)) problems.push(`${file}: the console's lines are not window.plumwickLog`);
  };
  const queue = [...scripts];
  await Promise.all([0, 1, 2, 3].map(async () => { while (queue.length) await one(queue.shift()); }));
  if (problems.length) throw new Error(problems.join("\n  "));
  return `${scripts.length} scripts`;
});

test("a reload keeps the settings and the captions switch; the start-up maintenance runs on them", async ({ browser, url }) => {
  const page = await openPage(browser, `${url}?clock=test`);
  await waitReady(page);
  await page.evaluate("plumwick.step(5)");
  if (await page.evaluate("plumwick.captions()")) throw new Error("captions are on before anything switched them");
  await page.keyboard.press("c");  // captions on, as on the desktop
  if (!(await page.evaluate("plumwick.captions()"))) throw new Error("the C key did not switch captions on");
  await page.reload();
  await waitReady(page);
  await page.evaluate("plumwick.step(5)");
  const captions = await page.evaluate("plumwick.captions()");
  const kept = await page.evaluate("localStorage.getItem('plumwick.settings')");
  await page.close();
  if (!captions) throw new Error("captions are off after the reload");
  // The second launch's maintenance pass clears the flag the absent key "1000" names.
  for (const entry of ['key="Captions" type="bool" value="true"', 'key="SpineResetData" type="int" value="1000"',
    'key="SpineDataFlag_" type="bool" value="false"', 'key="IsAppOpenFirsTime_Spine" type="bool" value="false"'])
    if (!kept.includes(entry)) throw new Error(`the kept store lacks ${entry}:\n${kept}`);
});

test("the first touch unlocks sound and the title music starts then", async ({ browser, url }) => {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1024, height: 768, hasTouch: true });
    // Sound held back until a gesture, as browsers do by default (headless Chromium lets it start at
    // once, whatever its autoplay switch says): the page's audio context starts suspended.
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    await page.goto(`${url}?clock=test&log=1`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    await page.evaluate("plumwick.step(300)");  // the title screen, which asks for its music
    const sound = () => page.evaluate(() => {
      const a = window.Module.plumwickAudio;
      return { state: a.ctx.state, asked: !!a.music, playing: !!(a.music && a.music.source) };
    });
    const before = await sound();
    const asked = (await page.evaluate("window.plumwickLog")).some((l) => l.includes('"ev":"music"'));
    await page.touchscreen.tap(512, 740);  // the grass at the bottom: nothing there answers a touch
    await page.waitForFunction(() => { const a = window.Module.plumwickAudio; return a.music && a.music.source; },
      { timeout: 10000 });
    const after = await sound();
    if (!asked || !before.asked) throw new Error("the title screen asked for no music");
    if (before.state === "running" || before.playing) throw new Error(`sound ran before any touch (${JSON.stringify(before)})`);
    if (after.state !== "running") throw new Error(`the touch did not unlock sound (${after.state})`);
  } finally {
    await page.close();
  }
});

test("storage refused or full: the settings last for the visit, said once on the console", async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
  });
  await page.goto(`${url}?clock=test`);
  await waitReady(page);
  await page.evaluate("plumwick.step(5)");
  await page.keyboard.press("c");
  await page.keyboard.press("c");
  await page.keyboard.press("c");
  const captions = await page.evaluate("plumwick.captions()");
  await page.close();
  const said = lines.filter((l) => l.includes("does not keep the settings"));
  if (said.length !== 1) throw new Error(`${said.length} console lines about the storage:\n${said.join("\n")}`);
  if (!captions) throw new Error("the captions switch did not hold in memory");
});

test("a failed or cut-short asset download: a message on the page, the game goes on with missing assets", async ({ browser }) => {
  const first = "/" + siteTable.parts[0].url;
  const cases = [
    { name: "cut short", cut: { [first]: Math.floor(sentSize(first) / 2) } },
    { name: "not found", missing: true },
  ];
  for (const c of cases) {
    const { server, url } = await startServer({ root: site, cut: c.cut || {}, missing: c.missing ? [first] : [] });
    try {
      const page = await openPage(browser, `${url}?clock=test&log=1`);
      await waitReady(page);
      await page.evaluate("plumwick.step(300)");  // through the splash to the title screen
      const message = await page.$eval("#message", (m) => (getComputedStyle(m).display === "none" ? "" : m.textContent));
      const log = await page.evaluate("window.plumwickLog");
      await page.close();
      if (!/did not download/.test(message)) throw new Error(`${c.name}: no message on the page (got "${message}")`);
      if (!log.some((l) => l.includes('"ev":"missing_asset"'))) throw new Error(`${c.name}: no missing_asset event`);
      if (!log.some((l) => l.includes('"name":"MainScreen"'))) throw new Error(`${c.name}: the title screen did not come`);
    } finally {
      server.close();
    }
  }
});

test("a browser without WebGL: a clear message instead of a blank page", async ({ url }) => {
  const bare = await launch(["--disable-webgl", "--disable-3d-apis"]);
  try {
    const page = await bare.newPage();
    await page.goto(url);
    await page.waitForFunction("window.plumwickDone", { timeout: 30000 });
    const message = await page.$eval("#message", (m) => m.textContent);
    if (!/no WebGL/.test(message)) throw new Error(`the page says "${message}"`);
  } finally {
    await bare.close();
  }
});

// Level 2 by real touch events (the browser's own, through the DevTools protocol): tap Play and
// level 2, take two items, turn and resize one with two fingers, throw the other into the dustbin,
// go home; the page hidden and shown again during the switch into level 2, a browser id reused
// without its end. The page records its input; the native game replays the recording and must give
// the same event log, and the same pictures at the three screenshots within the stated tolerance.
test("level 2 by real touches: the native replay gives the same event log and pictures", async ({ browser, url }) => {
  // The language given to both sides (a recording keeps no language, and the page would take the browser's).
  const page = await openPage(browser, `${url}?clock=test&log=1&record=1&seed=7&language=en`, { touch: true });
  await waitReady(page);
  const cdp = await page.createCDPSession();
  const step = (n) => page.evaluate((k) => plumwick.step(k), n);
  const seconds = (s) => step(Math.round(s * 60));
  const at = (x, y, id = 0) => ({ x, y: 768 - y, id, radiusX: 4, radiusY: 4, force: 1 });
  const touch = async (type, points) => {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await step(1);
  };
  const tap = async (x, y) => { await touch("touchStart", [at(x, y)]); await touch("touchEnd", []); };
  const take = async (button, item, to) => {
    await tap(60, button);
    await seconds(3.6);
    await touch("touchStart", [at(60, item)]);
    await seconds(0.6);
    await touch("touchMove", [at((60 + to[0]) / 2, (item + to[1]) / 2)]);
    await touch("touchMove", [at(...to)]);
    await touch("touchEnd", []);
    await tap(60, 680);  // close the panel
    await seconds(2.1);
  };
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

  await seconds(3.5);
  await tap(290, 189);  // play
  await seconds(6.5);
  await tap(270, 450);  // level 2, behind the round transition
  await seconds(0.4);
  await page.evaluate(() => document.getElementById("canvas").dispatchEvent(new PointerEvent("pointerdown",
    { pointerId: 78, pointerType: "touch", clientX: 700, clientY: 100, bubbles: true })));  // its end never comes
  await step(1);
  await setHidden(true);  // hidden while the scene switches
  await seconds(1);
  await setHidden(false);
  await seconds(2.2 + 3.2 + 3.5 + 3);
  await take(590, 470, [400, 450]);  // a sticker
  await take(470, 570, [600, 500]);  // a frame
  await page.evaluate(() => plumwick.screenshot("shot1.png"));
  await touch("touchStart", [at(340, 450, 0), at(460, 450, 1)]);  // two fingers turn and shrink the sticker
  await touch("touchMove", [at(400, 420, 0), at(400, 480, 1)]);
  await touch("touchEnd", []);
  await step(2);
  await page.evaluate(() => plumwick.screenshot("shot2.png"));
  await touch("touchStart", [at(600, 500)]);  // the frame into the dustbin
  for (let i = 1; i <= 60; ++i) await touch("touchMove", [at(600 + (280 * i) / 60, 500 - (310 * i) / 60)]);
  await touch("touchEnd", []);
  await seconds(1.2);
  await page.evaluate(() => plumwick.screenshot("shot3.png"));
  // A browser that reuses a touch id whose end never came: the old touch is cancelled first.
  await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const down = (x) => c.dispatchEvent(new PointerEvent("pointerdown", { pointerId: 77, pointerType: "touch", clientX: x, clientY: 300, bubbles: true }));
    down(500);
    down(520);
    c.dispatchEvent(new PointerEvent("pointerup", { pointerId: 77, pointerType: "touch", clientX: 520, clientY: 300, bubbles: true }));
  });
  await step(2);
  await tap(980, 695);  // home
  await seconds(3);
  await page.evaluate(() => plumwick.finishRecording());
  const web = await page.evaluate("window.plumwickLog");
  const recording = await page.evaluate(() => plumwick.readFile("/run/input.play"));
  const shots = await page.evaluate(() => ["shot1.png", "shot2.png", "shot3.png"].map((f) => {
    try { return Array.from(window.Module.FS.readFile(f)); } catch (e) { return null; }
  }));
  const draws = await page.evaluate(() => plumwick.draws());
  await page.close();

  for (const want of ['"name":"P2_Room_Decoration"', '"name":"Level_Screen1"'])
    if (!web.some((l) => l.includes(want))) throw new Error(`the page's log lacks ${want}`);
  if (!/^at \d+ background$/m.test(recording) || !/^at \d+ foreground$/m.test(recording))
    throw new Error("the recording lacks the page's background and foreground");
  // The recording holds the input as it came: the reused id's second down (its first touch is
  // cancelled again when the replay's host takes it), and the background with a finger down.
  const downs = [...recording.matchAll(/^at (\d+) down (\d+) /gm)].map((m) => `${m[1]} ${m[2]}`);
  if (!downs.some((d, i) => downs.indexOf(d) !== i)) throw new Error("the recording lacks the reused id's second down");
  const dir = fs.mkdtempSync(path.join(work, "session-"));
  fs.writeFileSync(path.join(dir, "session.play"), recording);
  const native = nativeLog(path.join(dir, "session.play"), { render: true, language: "en", cwd: dir });
  const diff = firstDifference(native, web);
  if (diff) throw new Error(`the native replay's event log differs at ${diff}`);
  if (!draws) return "pictures not compared: this build draws nothing yet (no GLES 2 renderer)";
  const results = [];
  for (let i = 0; i < 3; ++i) {
    const verdict = await comparePictures(browser, shots[i], fs.readFileSync(path.join(dir, `shot${i + 1}.png`)));
    if (verdict.far > MAX_FAR_PIXELS) throw new Error(`shot${i + 1}: ${(verdict.far * 100).toFixed(2)} % of the pixels differ by more than ${CHANNEL_TOLERANCE}`);
    results.push(`${(verdict.differing * 100).toFixed(2)} % differ, ${(verdict.far * 100).toFixed(2)} % beyond, largest ${verdict.largest}`);
  }
  return `the three pictures against the native ones (tolerance ${CHANNEL_TOLERANCE}/255): ${results.join("; ")}`;
});

// ---------------------------------------------------------------- the network: compressed, kept, offline

// A server of its own for a test: what it sent is counted (pathname -> bytes, and the statuses).
async function countingServer(options = {}) {
  const log = [];
  const s = await startServer({ root: site, sent: (pathname, bytes, status) => log.push({ pathname, bytes, status }), ...options });
  return { ...s, log };
}
const partUrl = (name) => "/" + siteTable.parts.find((p) => p.name === name).url;
const stepUntil = async (page, what, limitMs = 60000) => {
  const until = Date.now() + limitMs;
  while (!(await page.evaluate(what))) {
    if (Date.now() > until) {
      const scenes = (await page.evaluate("window.plumwickLog")).filter((l) => l.includes('"ev":"scene"'));
      throw new Error(`never came: ${what}; the scenes: ${scenes.map((l) => l.match(/"name":"([^"]*)"/)[1]).join(", ")}`);
    }
    await page.evaluate("plumwick.step(10)");
  }
};
const logHas = (text) => `window.plumwickLog.some((l) => l.includes(${JSON.stringify(text)}))`;
const SCENE = (name) => `"ev":"scene","name":"${name}"`;

// From the title screen into a level by real touches (the level-2 session's places and waits).
async function openLevel(page, level) {
  const cdp = await page.createCDPSession();
  const tap = async (x, y) => {
    for (const type of ["touchStart", "touchEnd"]) {
      await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y: 768 - y, id: 0 }] });
      await page.evaluate("plumwick.step(1)");
    }
  };
  const places = { 1: [190, 220], 2: [270, 450], 3: [540, 640], 4: [800, 450], 5: [860, 220] };
  if (!(await page.evaluate(logHas(SCENE("Level_Screen1"))))) {
    await stepUntil(page, logHas(SCENE("MainScreen")));
    await page.evaluate("plumwick.step(210)");
    await tap(290, 189);  // play
    await stepUntil(page, logHas(SCENE("Level_Screen1")));
  }
  await page.evaluate("plumwick.step(240)");  // the buttons fly in
  await tap(...places[level]);
  await page.evaluate("plumwick.step(150)");  // the button's bounce and the round transition
}

// A part's files: [{path, bytes}] from its pack ("PWPACK1\n", index length, JSON index, bytes).
function partFiles(part) {
  const bytes = fs.readFileSync(path.join(site, part.url));
  const length = bytes.readUInt32LE(8);
  let at = 12 + length;
  return JSON.parse(bytes.subarray(12, 12 + length).toString("utf8")).map((e) => {
    const f = { path: e.path, bytes: bytes.subarray(at, at + e.size) };
    at += e.size;
    return f;
  });
}

// What a level waits for must be all it loads: each script, played natively with only the parts its
// scenes wait for (and the first), gives the same event log as with the whole pack.
test("every script plays natively with only the pack's parts its scenes wait for", async () => {
  const scripts = fs.readdirSync(scriptsDir).filter((f) => f.endsWith(".play")).sort();
  const made = new Map();
  const assetsOf = (names) => {
    const key = [...names].sort().join("+");
    if (!made.has(key)) {
      const dir = fs.mkdtempSync(path.join(work, "parts-"));
      for (const part of siteTable.parts.filter((p) => names.has(p.name)))
        for (const f of partFiles(part)) {
          const file = path.join(dir, f.path.slice("/assets/".length));
          fs.mkdirSync(path.dirname(file), { recursive: true });
          fs.writeFileSync(file, f.bytes);
        }
      made.set(key, dir);
    }
    return made.get(key);
  };
  const problems = [];
  for (const file of scripts) {
    const text = fs.readFileSync(path.join(scriptsDir, file), "utf8");
    const seed = (text.match(/^#seed +(\d+)/m) || [])[1];
    const language = (text.match(/^#language +(\S+)/m) || [])[1];
    const cwd = fs.mkdtempSync(path.join(work, "parts-run-"));
    const whole = nativeLog(path.join(scriptsDir, file), { seed, language, cwd });
    const scenes = new Set(whole.map((l) => (l.match(/"ev":"scene","name":"([^"]+)"/) || [])[1]).filter(Boolean));
    const names = new Set([siteTable.parts[0].name, ...[...scenes].flatMap((s) => siteTable.scenes[s] || [])]);
    const some = nativeLog(path.join(scriptsDir, file), { seed, language, cwd, assets: assetsOf(names) });
    const diff = firstDifference(whole, some);
    if (diff) problems.push(`${file} with ${[...names].join(", ")}: ${diff}`);
  }
  if (problems.length) throw new Error(problems.join("\n  "));
  return `${scripts.length} scripts`;
});

test("the server sends each file's smallest accepted form; hashed names kept a year, the page revalidated", async () => {
  const http = await import("node:http");
  const zlib = await import("node:zlib");
  const { server, url } = await startServer({ root: site });
  const get = (pathname, headers = {}) => new Promise((resolve, reject) => {
    http.get(new URL(pathname, url), { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };
  try {
    const wasm = "/" + siteTable.files["plumwick.wasm"];
    const cases = [
      { file: wasm, accept: "gzip, deflate, br", encoding: "br" },
      { file: wasm, accept: "gzip", encoding: "gzip" },
      { file: wasm, accept: "br;q=0, gzip", encoding: "gzip" },
      { file: wasm, accept: "", encoding: undefined },
      { file: partUrl("start"), accept: "br", encoding: "br" },
      { file: "/" + siteTable.files["favicon.png"], accept: "br, gzip", encoding: undefined },  // a PNG compresses no further
      { file: "/", accept: "br", encoding: "br", page: true },
      { file: "/service-worker.js", accept: "gzip", encoding: "gzip", page: true },
    ];
    for (const c of cases) {
      const r = await get(c.file, { "Accept-Encoding": c.accept });
      const where = `${c.file} (Accept-Encoding "${c.accept}")`;
      if (r.status !== 200) throw new Error(`${where}: status ${r.status}`);
      if (r.headers["content-encoding"] !== c.encoding) throw new Error(`${where}: sent as ${r.headers["content-encoding"]}, not ${c.encoding}`);
      const own = fs.readFileSync(path.join(site, c.file === "/" ? "index.html" : c.file));
      if (!decode[c.encoding](r.body).equals(own)) throw new Error(`${where}: the body is not the file's bytes`);
      if (c.page) {
        if (r.headers["cache-control"] !== "no-cache" || !r.headers.etag) throw new Error(`${where}: not revalidated (${r.headers["cache-control"]}, ETag ${r.headers.etag})`);
        const again = await get(c.file, { "Accept-Encoding": c.accept, "If-None-Match": r.headers.etag });
        if (again.status !== 304 || again.body.length !== 0) throw new Error(`${where}: the same ETag got ${again.status}`);
      } else if (r.headers["cache-control"] !== "public, max-age=31536000, immutable") {
        throw new Error(`${where}: Cache-Control ${r.headers["cache-control"]}`);
      }
    }
    // Every file but the page and its service worker under the hash of its own bytes.
    for (const [name, hashed] of Object.entries(siteTable.files)) {
      const bytes = fs.readFileSync(path.join(site, hashed));
      const hash = (await import("node:crypto")).createHash("sha256").update(bytes).digest("hex").slice(0, 16);
      if (!hashed.includes(`.${hash}.`)) throw new Error(`${name} is served as ${hashed}, its bytes' hash is ${hash}`);
    }
  } finally {
    server.close();
  }
});

test("Chromium counts the page installable: its manifest, icons and favicon", async ({ everyday }) => {
  const { server, url } = await startServer({ root: site });
  try {
    const page = await openPage(everyday, `${url}?clock=test`);  // an incognito window installs nothing
    await waitReady(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const { url: manifestUrl, errors, data } = await cdp.send("Page.getAppManifest");
    const icon = await page.$eval("link[rel=icon]", (l) => l.href);
    const iconStatus = await page.evaluate((u) => fetch(u).then((r) => r.status + " " + r.headers.get("Content-Type")), icon);
    await page.close();
    if (installabilityErrors.length) throw new Error(`installability errors: ${JSON.stringify(installabilityErrors)}`);
    if (!manifestUrl || errors.length) throw new Error(`the manifest ${manifestUrl}: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    if (manifest.display !== "fullscreen" || manifest.orientation !== "landscape" || !/plumwick/.test(manifest.name))
      throw new Error(`the manifest says ${data}`);
    const sizes = manifest.icons.map((i) => i.sizes).sort();
    if (sizes.join() !== "192x192,512x512") throw new Error(`the manifest's icons: ${sizes}`);
    if (!/favicon\.[0-9a-f]{16}\.png$/.test(icon) || iconStatus !== "200 image/png") throw new Error(`the favicon ${icon}: ${iconStatus}`);
  } finally {
    server.close();
  }
});

test("a second visit: the page answers 304 and the rest comes from the kept copies; an earlier build's go", async ({ browser }) => {
  const { server, url, log } = await countingServer();
  try {
    const first = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(first);
    const kept = await first.evaluate(() => plumwickLoader.kept());
    // What an earlier build kept goes once this one has its own.
    const stale = "/assets-start.0123456789abcdef.pack";
    await first.evaluate((u) => caches.open("plumwick").then((c) => c.put(u, new Response("an earlier build's"))), stale);
    await first.close();
    for (const p of siteTable.parts) if (!kept.includes("/" + p.url)) throw new Error(`${p.url} was not kept: ${kept.join(" ")}`);
    const firstBytes = log.reduce((n, e) => n + e.bytes, 0);
    log.length = 0;
    const second = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(second);
    await stepUntil(second, logHas(SCENE("MainScreen")));
    const keptAgain = await second.evaluate(() => plumwickLoader.kept());
    await second.close();
    if (keptAgain.includes(stale)) throw new Error("an earlier build's copy was kept on");
    if (!keptAgain.includes(partUrl("start"))) throw new Error(`this build's copies went too: ${keptAgain.join(" ")}`);
    const bytes = log.reduce((n, e) => n + e.bytes, 0);
    const pageAnswer = log.find((e) => e.pathname === "/index.html");
    if (!pageAnswer || pageAnswer.status !== 304) throw new Error(`the page was answered ${JSON.stringify(pageAnswer)}`);
    if (bytes > 100 * 1024) throw new Error(`the second visit took ${bytes} bytes: ${JSON.stringify(log)}`);
    return `first visit ${(firstBytes / 1048576).toFixed(2)} MB, second ${bytes} bytes (${log.map((e) => `${e.pathname} ${e.status}`).join(", ")})`;
  } finally {
    server.close();
  }
});

test("a newer build's page: the visit after it was published starts on the kept page, one offline too, the next online on the newer", async ({ browser }) => {
  // A site of its own, whose page a newer build replaces between the visits.
  const newer = fs.mkdtempSync(path.join(work, "site-"));
  fs.cpSync(site, newer, { recursive: true });
  let { server, url } = await startServer({ root: newer });
  const MARK = '<meta name="plumwick-build" content="newer">';
  const pageHasMark = `document.head.innerHTML.includes(${JSON.stringify(MARK)})`;
  try {
    const first = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(first);
    await first.evaluate(() => plumwickLoader.kept());
    await first.close();
    // The newer build: its page marked, and one of its scripts changed, so under a name not kept yet.
    const oldWords = siteTable.files["plumwick-words.js"];
    const words = fs.readFileSync(path.join(site, oldWords), "utf8") + "// a newer build\n";
    const newWords = `plumwick-words.${crypto.createHash("sha256").update(words).digest("hex").slice(0, 16)}.js`;
    fs.writeFileSync(path.join(newer, newWords), words);
    const index = path.join(newer, "index.html");
    for (const form of ["", ".br", ".gz"]) fs.rmSync(index + form, { force: true });
    fs.writeFileSync(index, fs.readFileSync(path.join(site, "index.html"), "utf8").replace("</head>", `${MARK}\n</head>`)
      .split(oldWords).join(newWords));
    const second = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(second);
    await stepUntil(second, logHas(SCENE("MainScreen")));
    if (await second.evaluate(pageHasMark)) throw new Error("the visit right after the newer page came did not start on the kept one");
    // The newer page is kept behind the visit's start.
    await second.waitForFunction((mark) => caches.open("plumwick").then((c) => c.match(location.origin + "/"))
      .then((r) => r && r.text()).then((t) => !!t && t.includes(mark)), { timeout: 30000 }, MARK);
    await second.close();
    // Offline before the newer page has kept its files: the page before it, whose files are kept.
    await server.closeAll();
    const offline = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(offline);
    await stepUntil(offline, logHas(SCENE("MainScreen")));
    const offlineMarked = await offline.evaluate(pageHasMark);
    await offline.close();
    if (offlineMarked) throw new Error("offline, the newer page started without its files kept");
    ({ server } = await startServer({ root: newer, port: Number(new URL(url).port) }));
    const third = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(third);
    await stepUntil(third, logHas(SCENE("MainScreen")));
    const marked = await third.evaluate(pageHasMark);
    await third.close();
    if (!marked) throw new Error("the visit after did not start on the newer page");
  } finally {
    server.close();
    fs.rmSync(newer, { recursive: true, force: true });
  }
});

test("offline after one visit: the title and a fetched level play, a level never fetched waits and says so", async ({ browser }) => {
  const { server, url } = await startServer({ root: site, missing: [partUrl("phase4")] });
  const page = await openPage(browser, `${url}?clock=test&log=1`, { touch: true });
  try {
    await waitReady(page);
    await page.evaluate(() => plumwickLoader.kept());
    await server.closeAll();  // the network is gone
    await page.reload({ waitUntil: "domcontentloaded" });
    await waitReady(page);
    await openLevel(page, 4);
    await page.evaluate("plumwick.step(60)");
    const message = await page.$eval("#message", (m) => (getComputedStyle(m).display === "none" ? "" : m.textContent));
    if (!(await page.evaluate(logHas(SCENE("FilesWait")))) || (await page.evaluate(logHas(SCENE("P4_Star_Puzzel")))))
      throw new Error("level 4, never fetched, did not wait for its files");
    if (!/did not download/.test(message)) throw new Error(`no message on the page (got "${message}")`);
    await page.keyboard.down("Escape");  // back to level selection
    await page.evaluate("plumwick.step(2)");
    await page.keyboard.up("Escape");
    await page.evaluate("plumwick.step(90)");
    await openLevel(page, 2);
    await stepUntil(page, logHas(SCENE("P2_Room_Decoration")));
    const log = await page.evaluate("window.plumwickLog");
    const missing = log.filter((l) => l.includes('"ev":"missing_asset"'));
    if (missing.length) throw new Error(`offline, files were missing: ${missing.slice(0, 3).join("\n")}`);
  } finally {
    await page.close();
    server.close();
  }
});

test("a part cut short mid-stream: its level waits with the message and plays once the network is back", async ({ browser }) => {
  let cutting = true;
  const phase2 = partUrl("phase2");
  const { server, url } = await startServer({ root: site, cut: (p) => (cutting && p === phase2 ? Math.floor(sentSize(phase2) / 2) : undefined) });
  const page = await openPage(browser, `${url}?clock=test&log=1`, { touch: true });
  try {
    await waitReady(page);
    await openLevel(page, 2);
    await page.evaluate("plumwick.step(60)");
    const message = await page.$eval("#message", (m) => (getComputedStyle(m).display === "none" ? "" : m.textContent));
    if (!/did not download/.test(message)) throw new Error(`no message on the page (got "${message}")`);
    if (!(await page.evaluate(logHas(SCENE("FilesWait"))))) throw new Error("level 2 did not wait for its files");
    if (await page.evaluate(logHas(SCENE("P2_Room_Decoration")))) throw new Error("level 2 opened without its files");
    cutting = false;
    await page.evaluate(() => window.dispatchEvent(new Event("online")));
    await stepUntil(page, logHas(SCENE("P2_Room_Decoration")));
    const log = await page.evaluate("window.plumwickLog");
    const missing = log.filter((l) => l.includes('"ev":"missing_asset"'));
    if (missing.length) throw new Error(`level 2 came with files missing: ${missing.slice(0, 3).join("\n")}`);
  } finally {
    await page.close();
    server.close();
  }
});

test("a damaged kept copy is dropped and fetched again", async ({ browser }) => {
  const { server, url, log } = await countingServer();
  const first = partUrl("start");
  try {
    const page = await openPage(browser, `${url}?clock=test`);
    await waitReady(page);
    await page.evaluate(() => plumwickLoader.kept());
    await page.evaluate((u) => caches.open("plumwick").then((c) => c.put(u, new Response("damaged"))), first);
    log.length = 0;
    page.consoleLines.length = 0;
    await page.goto(`${url}?clock=test&log=1`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    await stepUntil(page, logHas(SCENE("MainScreen")));
    await page.evaluate(() => plumwickLoader.kept());
    const size = await page.evaluate((u) => caches.open("plumwick").then((c) => c.match(u)).then((r) => r.arrayBuffer()).then((b) => b.byteLength), first);
    const missing = (await page.evaluate("window.plumwickLog")).filter((l) => l.includes('"ev":"missing_asset"'));
    await page.close();
    if (!page.consoleLines.some((l) => l.includes("was damaged"))) throw new Error(`nothing said about the damaged copy:\n${page.consoleLines.join("\n")}`);
    if (!log.some((e) => e.pathname === first && e.status === 200)) throw new Error("the damaged part was not fetched again");
    if (missing.length) throw new Error(`files were missing: ${missing[0]}`);
    if (size !== siteTable.parts[0].size) throw new Error(`the kept copy has ${size} bytes, not ${siteTable.parts[0].size}`);
  } finally {
    server.close();
  }
});

test("a sound copy kept without the check's mark (by an earlier page) is served, checked once and marked", async ({ browser }) => {
  const { server, url, log } = await countingServer();
  const first = partUrl("start");
  try {
    const page = await openPage(browser, `${url}?clock=test`);
    await waitReady(page);
    await page.evaluate(() => plumwickLoader.kept());
    await page.evaluate((u) => caches.open("plumwick").then(async (c) => {
      const bytes = await (await c.match(u)).arrayBuffer();
      await c.put(u, new Response(bytes, { headers: { "Content-Type": "application/octet-stream" } }));
    }), first);
    log.length = 0;
    await page.goto(`${url}?clock=test&log=1`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    await stepUntil(page, logHas(SCENE("MainScreen")));
    const mark = await page.waitForFunction((u) => caches.open("plumwick").then((c) => c.match(u))
      .then((r) => r && r.headers.get("X-Plumwick-Checked")), { timeout: 10000 }, first).then((h) => h.jsonValue()).catch(() => null);
    const missing = (await page.evaluate("window.plumwickLog")).filter((l) => l.includes('"ev":"missing_asset"'));
    await page.close();
    if (mark !== first.match(/\.([0-9a-f]{16})\./)[1]) throw new Error(`the copy was not marked (${mark})`);
    if (log.some((e) => e.pathname === first)) throw new Error("the sound copy was fetched again");
    if (missing.length) throw new Error(`files were missing: ${missing[0]}`);
  } finally {
    server.close();
  }
});

test("a file whose bytes do not give its name's hash is not kept, said on the console; the game goes on", async ({ browser }) => {
  // A site of its own whose manifest a server left stale under this build's name.
  const stale = fs.mkdtempSync(path.join(work, "site-"));
  fs.cpSync(site, stale, { recursive: true });
  const name = siteTable.files["manifest.webmanifest"];
  for (const form of ["", ".br", ".gz"]) fs.rmSync(path.join(stale, name + form), { force: true });
  fs.writeFileSync(path.join(stale, name), JSON.stringify({ name: "an earlier manifest" }));
  const { server, url } = await startServer({ root: stale });
  try {
    const page = await openPage(browser, `${url}?clock=test&log=1`);
    await waitReady(page);
    await stepUntil(page, logHas(SCENE("MainScreen")));
    const kept = await page.evaluate(() => plumwickLoader.kept());
    await page.close();
    if (kept.includes("/" + name)) throw new Error("the stale manifest was kept");
    if (!kept.includes(partUrl("start"))) throw new Error(`the sound copies were not kept: ${kept.join(" ")}`);
    const said = page.consoleLines.filter((l) => l.includes("do not give its name's hash"));
    if (said.length !== 1 || !said[0].includes(name)) throw new Error(`the console said:\n${page.consoleLines.join("\n")}`);
  } finally {
    server.close();
    fs.rmSync(stale, { recursive: true, force: true });
  }
});

test("the loader tells the page's loading screen the first part's progress, then that the game is up", async ({ browser }) => {
  const { server, url } = await startServer({ root: site });
  try {
    const page = await browser.newPage();
    // Listens in on the page's own loading screen as it is set up.
    await page.evaluateOnNewDocument(() => {
      window.loadingCalls = [];
      let screen;
      Object.defineProperty(window, "plumwickPage", {
        configurable: true,
        get: () => screen,
        set: (v) => {
          const show = v.showLoadProgress, hide = v.hideLoading;
          screen = Object.assign(v, {
            showLoadProgress: (fraction, text) => { window.loadingCalls.push(fraction); show?.call(v, fraction, text); },
            hideLoading: () => { window.loadingCalls.push("hidden"); hide?.call(v); },
          });
        },
      });
    });
    await page.goto(url);
    await page.waitForFunction("window.loadingCalls.includes('hidden')", { timeout: 60000 });
    const calls = await page.evaluate("window.loadingCalls");
    const frames = await page.evaluate("plumwick.frames()");
    await page.close();
    const shares = calls.filter((c) => c !== "hidden");
    if (!shares.length || shares.some((f, i) => typeof f !== "number" || f < 0 || f > 1 || (i && f < shares[i - 1])))
      throw new Error(`the progress told: ${JSON.stringify(calls)}`);
    if (calls.filter((c) => c === "hidden").length !== 1 || calls.at(-1) !== "hidden")
      throw new Error(`the loading screen was told to go ${calls.filter((c) => c === "hidden").length} times, not last: ${JSON.stringify(calls)}`);
    if (shares.at(-1) !== 1) throw new Error(`the progress ended at ${shares.at(-1)}`);
    return `${shares.length} progress calls, game at frame ${frames}`;
  } finally {
    server.close();
  }
});

test("the browser refuses to keep copies: the game runs online, said once on the console", async ({ browser }) => {
  const { server, url } = await startServer({ root: site });
  try {
    const page = await browser.newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await page.evaluateOnNewDocument(() => {
      Cache.prototype.put = () => Promise.reject(new DOMException("the quota is used up", "QuotaExceededError"));
    });
    await page.goto(`${url}?clock=test&log=1`);
    await waitReady(page);
    await page.evaluate(() => plumwickLoader.kept());
    await stepUntil(page, logHas(SCENE("MainScreen")));
    await page.close();
    const said = lines.filter((l) => l.includes("does not keep the game for offline play"));
    if (said.length !== 1) throw new Error(`${said.length} console lines about it:\n${lines.join("\n")}`);
  } finally {
    server.close();
  }
});

// Decodes two PNGs in a blank page and counts the pixels where a channel differs by more than the tolerance.
async function comparePictures(browser, webPng, nativePng) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, tolerance) => {
      const pixels = async (bytes) => {
        const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = c.getContext("2d");
        ctx.drawImage(bitmap, 0, 0);
        return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = [await pixels(a), await pixels(b)];
      if (x.width !== y.width || x.height !== y.height) return { far: 1 };
      let far = 0, differing = 0, largest = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                           Math.abs(x.data[i + 2] - y.data[i + 2]));
        if (d > tolerance) ++far;
        if (d > 0) ++differing;
        largest = Math.max(largest, d);
      }
      const n = x.width * x.height;
      return { far: far / n, differing: differing / n, largest };
    }, Array.from(webPng), Array.from(nativePng), CHANNEL_TOLERANCE);
  } finally {
    await page.close();
  }
}

// ---------------------------------------------------------------- the page on a phone

// The canvas's box in the window and its drawing buffer.
const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height],
           window: [innerWidth, innerHeight] };
});
const nextFrames = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(() => done()))));
const shown = (page, id) => page.$eval(`#${id}`, (e) => !e.hidden && getComputedStyle(e).display !== "none");

test("the canvas keeps a shape between 4:3 and 16:10, centred, the space around in the scene's edge colours", async ({ browser, url }) => {
  const page = await openPage(browser, `${url}?clock=test&seed=7`);
  await waitReady(page);
  await page.evaluate("plumwick.step(300)");  // the title screen
  const problems = [];
  for (const [width, height, around] of [[844, 390, "left"], [390, 844, null], [1180, 820, null], [1920, 1080, "left"]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 2 });
    await page.waitForFunction(`innerWidth === ${width} && innerHeight === ${height}`);
    await nextFrames(page);  // the browser tells the page of its new size with the next frame
    await page.evaluate("plumwick.step(20)");
    const b = await canvasBox(page);
    const shape = b.width / b.height, buffer = b.pixels[0] / b.pixels[1];
    const at = `${width} x ${height}`;
    if (shape < 4 / 3 - 0.01 || shape > 1.6 + 0.01) problems.push(`${at}: the canvas is ${b.width} x ${b.height}`);
    if (Math.abs(buffer - shape) > 0.01) problems.push(`${at}: the drawing buffer ${b.pixels.join(" x ")} is not the canvas's shape`);
    if (b.left < -0.5 || b.top < -0.5 || b.left + b.width > width + 0.5 || b.top + b.height > height + 0.5 ||
        Math.abs(b.left * 2 + b.width - width) > 1 || Math.abs(b.top * 2 + b.height - height) > 1)
      problems.push(`${at}: the canvas is not centred in the window (${JSON.stringify(b)})`);
    if (!around) continue;
    // Beside the canvas, the colour just inside its edge (the sky at the top, the grass below).
    const png = await page.screenshot({ type: "png" });
    const rows = [0.15, 0.9].map((f) => Math.round(b.top + f * b.height));
    const inside = Math.round(b.left) + 2, outside = Math.round(b.left) - 6;
    const colours = await pixelsAt(browser, png, rows.flatMap((y) => [[inside * 2, y * 2], [outside * 2, y * 2]]));
    for (let i = 0; i < colours.length; i += 2) {
      const d = Math.max(...[0, 1, 2].map((k) => Math.abs(colours[i][k] - colours[i + 1][k])));
      if (d > 40) problems.push(`${at}: beside the canvas ${colours[i + 1].join(",")}, inside its edge ${colours[i].join(",")}`);
    }
  }
  // A scene that comes brings its own edge: level 4's starry night after the sunny title screen.
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1 });
  await page.waitForFunction("innerWidth === 844");
  await nextFrames(page);
  await page.evaluate("plumwick.step(20)");
  const b = await canvasBox(page);
  const click = async (x, y) => {
    const at = [b.left + (x * b.width) / 1024, b.top + b.height - (y * b.height) / 768];
    await page.mouse.move(...at);
    await page.mouse.down();
    await page.evaluate("plumwick.step(1)");
    await page.mouse.up();
    await page.evaluate("plumwick.step(1)");
  };
  await click(290, 189);  // play
  await page.evaluate("plumwick.step(480)");
  await click(800, 450);  // level 4
  for (let i = 0; i < 5; ++i) await page.evaluate("plumwick.step(30)");  // its scene in place after 2 s
  const png = await page.screenshot({ type: "png" });
  const y = Math.round(b.top + 0.15 * b.height);
  const [inside, beside] = await pixelsAt(browser, png, [[Math.round(b.left) + 2, y], [Math.round(b.left) - 6, y]]);
  const d = Math.max(...[0, 1, 2].map((k) => Math.abs(inside[k] - beside[k])));
  if (d > 40) problems.push(`level 4: beside the canvas ${beside.join(",")}, inside its edge ${inside.join(",")}`);
  await page.close();
  if (problems.length) throw new Error(problems.join("\n  "));
});

test("held upright the page asks to turn the phone and the game waits behind the hint; sideways it plays", async ({ browser, url }) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await waitReady(page);
  const frames = () => page.evaluate("plumwick.frames()");
  const still = async () => { const a = await frames(); await new Promise((r) => setTimeout(r, 700)); return (await frames()) === a; };
  try {
    if (!(await shown(page, "turn-hint"))) throw new Error("no hint to turn the phone held upright");
    if (!(await still())) throw new Error("the game runs behind the hint");
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction("innerWidth > innerHeight");
    // The page answers the turn in its own resize handling, a moment after the window's size.
    await page.waitForFunction("document.getElementById('turn-hint').hidden", { timeout: 5000 })
      .catch(() => { throw new Error("the hint stays on a phone held sideways"); });
    if (await still()) throw new Error("the game did not go on once the phone was turned");
    if (!(await shown(page, "fullscreen"))) throw new Error("no full-screen button on a touch device");
    await page.tap("#fullscreen");
    await page.waitForFunction("!!document.fullscreenElement", { timeout: 5000 })
      .catch(() => { throw new Error("the full-screen button did not bring full screen"); });
    await page.waitForFunction("document.getElementById('fullscreen').hidden", { timeout: 5000 })
      .catch(() => { throw new Error("the full-screen button stays in full screen"); });
    await page.evaluate("document.exitFullscreen()");
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction("innerWidth < innerHeight");
    await page.waitForFunction("!document.getElementById('turn-hint').hidden", { timeout: 5000 })
      .catch(() => { throw new Error("no hint once the phone is upright again"); });
    if (!(await still())) throw new Error("the game runs behind the hint once the phone is upright again");
  } finally {
    await page.close();
  }
  const desk = await openPage(browser, `${url}?clock=test`);
  await waitReady(desk);
  const buttonOnDesk = await shown(desk, "fullscreen");
  const hintOnDesk = await shown(desk, "turn-hint");
  await desk.close();
  if (buttonOnDesk || hintOnDesk) throw new Error("a mouse-driven 1024 x 768 window shows the full-screen button or the hint");
});

// The browser's back button, as history.back(): a phase has no use for the back key, so it leaves
// the page; level selection goes back to the title screen; the title screen hands the key to its
// host, which is the page: the back button then leaves, Escape stays.
test("the browser's back button leaves the page unless the screen has a use for the back key", async ({ browser, url }) => {
  const origin = new URL(url).origin;
  const open = async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768, hasTouch: true });
    page.consoleLines = [];
    page.on("console", (m) => page.consoleLines.push(m.text()));
    await page.goto("data:text/html,<p>before the game</p>");
    await page.goto(`${url}?clock=test&log=1&seed=7&language=en`, { waitUntil: "domcontentloaded" });
    await waitReady(page);
    return page;
  };
  const seconds = (page, s) => page.evaluate((n) => plumwick.step(n), Math.round(s * 60));
  const tap = async (page, x, y) => {
    await page.touchscreen.tap(x, 768 - y);
    await seconds(page, 0.05);
  };
  const logged = (page, what) => page.consoleLines.filter((l) => l.startsWith("plumwick-log ") && l.includes(what)).length;
  const ownEntry = (page) => page.evaluate("!!(history.state && history.state.plumwick)");
  const back = (page) => page.evaluate("history.back()");
  const left = async (page) => {
    for (let i = 0; i < 50; ++i) {
      if (!page.url().startsWith(origin)) return true;
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  };

  let page = await open();
  try {
    await seconds(page, 3.5);  // the title screen, its back key on
    if (!(await ownEntry(page))) throw new Error("the title screen, which uses the back key, has no history entry");
    await page.keyboard.press("Escape");
    await seconds(page, 0.1);
    if (logged(page, '"method":"getInstance"') !== 1) throw new Error("Escape on the title screen did not reach its host call");
    if (!page.url().startsWith(origin)) throw new Error("Escape left the page");
    await back(page);
    await page.waitForFunction("!(history.state && history.state.plumwick)");
    await seconds(page, 0.1).catch(() => {});  // the game takes the key at its next frame; the page goes
    if (!(await left(page))) throw new Error("the back button on the title screen did not leave the page");
    if (logged(page, '"method":"getInstance"') !== 2) throw new Error("the back button on the title screen did not go to the game first");
  } finally {
    await page.close();
  }

  page = await open();
  try {
    await seconds(page, 3.5);
    await tap(page, 290, 189);  // play
    await seconds(page, 8);  // level selection, its back key on
    const titles = logged(page, '"name":"MainScreen"');
    if (!(await ownEntry(page))) throw new Error("level selection has no history entry");
    await back(page);
    await page.waitForFunction("!(history.state && history.state.plumwick)");
    await nextFrames(page);
    if (await ownEntry(page)) throw new Error("the page put its entry back before the game took the key");
    await seconds(page, 3);
    if (!page.url().startsWith(origin)) throw new Error("the back button at level selection left the page");
    if (logged(page, '"name":"MainScreen"') <= titles) throw new Error("the back button at level selection did not lead to the title screen");
    if (!(await ownEntry(page))) throw new Error("the title screen, back again, has no history entry");
    await tap(page, 290, 189);
    await seconds(page, 8);
    await tap(page, 270, 450);  // level 2
    await seconds(page, 4);
    if (logged(page, '"name":"P2_Room_Decoration"') === 0) throw new Error("level 2 did not open");
    const length = await page.evaluate("history.length");
    if (await ownEntry(page)) throw new Error("the page keeps its history entry in a phase");
    await back(page);
    if (!(await left(page))) throw new Error("the back button in a phase did not leave the page");
    if (length > 4) throw new Error(`the visit left ${length} history entries (the page before it, the game, at most one more)`);
  } finally {
    await page.close();
  }
});

test("the loading screen speaks the chosen language: the address's, the stored one, the browser's, else English", async ({ browser, url }) => {
  const language = async (address, browserLanguage) => {
    const page = await browser.newPage();
    if (browserLanguage)
      await page.evaluateOnNewDocument((l) => Object.defineProperty(navigator, "language", { get: () => l }), browserLanguage);
    await page.goto(`${url}?clock=test${address}`, { waitUntil: "domcontentloaded" });
    const seen = await page.evaluate(() => ({ lang: document.documentElement.lang,
      word: document.querySelector("#loading .word").textContent }));
    await waitReady(page);
    const gone = !(await shown(page, "loading"));
    return { page, ...seen, gone };
  };
  const problems = [];
  const english = await language("", "en-US");
  await english.page.close();
  for (const [address, browserLanguage, want] of [["&language=de", "fr-FR", "de"], ["", "pt-PT", "pt-BR"], ["", "es-MX", "es"], ["", "sw", "en"]]) {
    const r = await language(address, browserLanguage);
    await r.page.close();
    if (r.lang !== want) problems.push(`address "${address}", browser ${browserLanguage}: the words are in ${r.lang}, not ${want}`);
    if (want !== "en" && r.word === english.word) problems.push(`${want}: the loading words are the English ones`);
    if (!r.gone) problems.push(`${want}: the loading screen stays once the game runs`);
  }
  // The language the game keeps in its store (L switches it) wins over the browser's at the next visit.
  const first = await language("", "en-US");
  await first.page.evaluate("plumwick.step(5)");
  await first.page.keyboard.press("l");
  const stored = ((await first.page.evaluate("localStorage.getItem('plumwick.settings')")) || "")
    .match(/key="Language" type="string" value="([^"]+)"/);
  await first.page.close();
  if (!stored) problems.push("L kept no language in the store");
  else {
    const again = await language("", "en-US");
    await again.page.close();
    if (again.lang !== stored[1]) problems.push(`the stored language is ${stored[1]}, the loading words are in ${again.lang}`);
  }
  // What a loader reports: the bar follows it, a fraction that is no number changes nothing.
  const page = await browser.newPage();
  await page.goto(`${url}?clock=test`, { waitUntil: "domcontentloaded" });
  const bars = await page.evaluate(() => {
    const bar = document.querySelector("#loading .bar > div");
    const widths = [];
    for (const f of [0.25, NaN, 2]) { window.plumwickPage.showLoadProgress(f, "scene 1"); widths.push(bar.style.width); }
    return widths;
  });
  await page.close();
  if (bars.join(" ") !== "25% 25% 100%") problems.push(`the bar went ${bars.join(", ")} for 0.25, NaN, 2`);
  if (problems.length) throw new Error(problems.join("\n  "));
});

// The colours of a PNG at points [x, y] (its own pixels), decoded in a blank page.
async function pixelsAt(browser, png, points) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (bytes, at) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = c.getContext("2d");
      ctx.drawImage(bitmap, 0, 0);
      return at.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)));
    }, Array.from(png), points);
  } finally {
    await page.close();
  }
}

// ---------------------------------------------------------------- the run

const { server, url } = await startServer({ root: site, mounts: { "/scripts": scriptsDir } });
const browser = await launch();
let passed = 0, failed = 0;
// PLUMWICK_WEB_TESTS=WORD runs only the tests whose name holds WORD. Each test has a browser
// context of its own (incognito); `everyday` is the browser's default one, for what incognito lacks.
const only = process.env.PLUMWICK_WEB_TESTS;
for (const t of tests.filter((t) => !only || t.name.includes(only))) {
  const started = Date.now();
  const context = await browser.createBrowserContext();  // each test with a storage of its own
  try {
    const note = await t.fn({ browser: context, url, everyday: browser });
    ++passed;
    console.log(`ok    ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s${note ? `; ${note}` : ""})`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${t.name}\n  ${e.stack || e}`);
  } finally {
    await context.close();
  }
}
await browser.close();
server.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
