// The page on a phone's network, in Debian's headless Chromium with the DevTools protocol's network
// emulation (run after ./test, or scripts/web.sh's build_web):
//   node bench/web/load-bench.mjs build-web/site [ROUNDS]
// For each round, in a fresh browser profile: a first visit, a second visit (the page reloaded in
// the same profile) and an offline visit (the server gone); in each, from navigation to the title
// screen's Play button answering a tap (tried every 100 ms; its answer is the button's sound in the
// event log), the bytes on the wire before that (as Chromium counts them: headers and encoded
// bodies, the page's and its service worker's), the bytes the server sent in all (bodies) and the
// first frame, and where the time before the first frame went (the page's answer and the page's
// performance marks "plumwick ...", medians from the navigation). Offline, also whether every level
// that was fully fetched plays and the others wait.
// Profile: 9 Mbit/s down, 150 ms round trip (4G), CPU not slowed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "../../hosts/web/serve.mjs";

const require = createRequire(path.resolve("tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2] || "build-web/site");
const rounds = Number(process.argv[3] || 5);
const PROFILE = { offline: false, latency: 150, downloadThroughput: (9e6 / 8), uploadThroughput: (3e6 / 8) };
const PLAY = { x: 290, y: 768 - 189 };
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid() === 0) args.push("--no-sandbox");

// The bytes on the wire as the browser counts them (headers and encoded bodies) in a target: the
// page's, and its service worker's, which fetches for it once it is in control.
async function watch(cdp, counter, offline) {
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", offline ? { ...PROFILE, offline: true } : PROFILE);
  cdp.on("Network.responseReceived", (e) => { if (!e.response.fromServiceWorker) counter.add(e.response.encodedDataLength || 0); });
  cdp.on("Network.dataReceived", (e) => counter.add(e.encodedDataLength || 0));
}

async function visit(browser, url, counter, { offline = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  const cdp = await page.createCDPSession();
  counter.reset();
  await watch(cdp, counter, offline);
  const workers = async (target) => {
    if (target.type() === "service_worker") await watch(await target.createCDPSession(), counter, offline).catch(() => {});
  };
  for (const t of browser.targets()) await workers(t);
  browser.on("targetcreated", workers);
  const started = Date.now();
  await page.goto(`${url}?log=1`, { waitUntil: "domcontentloaded", timeout: 120000 });
  let answeredMs = null, bytesBefore = 0;
  const until = Date.now() + 60000;
  while (Date.now() < until) {
    const answered = await page.evaluate(() => (window.plumwickLog || []).some((l) => l.includes("play button.mp3")));
    if (answered) {
      answeredMs = Date.now() - started;
      bytesBefore = counter.bytes();
      break;
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...PLAY, id: 0 }] }).catch(() => {});
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }).catch(() => {});
    await new Promise((r) => setTimeout(r, 100));
  }
  const firstFrame = await page.evaluate("window.plumwickFirstFrameMs || null");
  // Where the time before the first frame went: the page's answer, then the page's own marks.
  const steps = await page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    const at = { "page answered": nav ? nav.responseStart : null };
    for (const m of performance.getEntriesByType("mark"))
      if (m.name.startsWith("plumwick ") && !(m.name.slice(9) in at)) at[m.name.slice(9)] = m.startTime;
    return at;
  });
  browser.off("targetcreated", workers);
  return { page, answeredMs, bytesBefore, firstFrame, steps };
}

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const mb = (n) => `${(n / 1048576).toFixed(2)} MB`;
const results = { first: [], second: [], offline: [] };
let offlineLevels = null;
for (let round = 0; round < rounds; ++round) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plumwick-load-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: profile });
  let wire = 0, sent = 0;
  const counter = { reset: () => { wire = 0; sent = 0; }, add: (n) => { wire += n; }, bytes: () => wire, sent: () => sent };
  const { server, url } = await startServer({ root: site, sent: (p, bytes) => { sent += bytes; } });
  try {
    const first = await visit(browser, url, counter);
    // Everything fetched and kept before the next visit, as after a visit long enough to play.
    await first.page.evaluate(() => plumwickLoader.streamRest());
    await first.page.evaluate(() => plumwickLoader.kept());
    results.first.push({ ...first, total: counter.sent() });
    await first.page.close();
    const second = await visit(browser, url, counter);
    await second.page.evaluate(() => plumwickLoader.kept());
    results.second.push({ ...second, total: counter.sent() });
    await second.page.close();
    await server.closeAll();
    const off = await visit(browser, url, counter, { offline: true });
    results.offline.push({ ...off, total: 0 });
    if (round === 0) {
      await off.page.evaluate(() => { plumwickLoader.streamRest(); return plumwickLoader.whole.then(() => null); });
      offlineLevels = await off.page.evaluate(() => ["phase1_buildView", "P2_Room_Decoration", "P3_Eating_View",
        "P4_Star_Puzzel", "phase5_sleepingView"].map((s) => `${s} ${plumwickLoader.sceneFilesShare(s) === 1 ? "here" : "waits"}`));
    }
    await off.page.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

for (const [name, rs] of Object.entries(results)) {
  const answered = rs.map((r) => r.answeredMs).filter((t) => t !== null);
  console.log(`${name} visit: Play answers at median ${answered.length ? (median(answered) / 1000).toFixed(2) : "never"} s ` +
    `(${rs.map((r) => (r.answeredMs === null ? "never" : (r.answeredMs / 1000).toFixed(2))).join(", ")}), ` +
    `first frame ${median(rs.map((r) => r.firstFrame || 0)).toFixed(0)} ms, ` +
    `on the wire before it ${name === "offline" ? "0" : mb(median(rs.map((r) => r.bytesBefore)))} ` +
    `(${name === "second" ? rs.map((r) => kb(r.bytesBefore)).join(", ") : "medians"}), in all ${mb(median(rs.map((r) => r.total)))}`);
}
for (const [name, rs] of Object.entries(results)) {
  const names = [...new Set(rs.flatMap((r) => Object.keys(r.steps || {})))];
  const at = names.map((n) => [n, median(rs.map((r) => r.steps?.[n]).filter((t) => t !== null && t !== undefined))])
    .filter(([, t]) => t !== undefined).sort((a, b) => a[1] - b[1]);
  console.log(`${name} visit, medians from the navigation: ${at.map(([n, t]) => `${n} ${t.toFixed(0)} ms`).join(", ")}`);
}
console.log(`offline after one visit, the levels: ${offlineLevels ? offlineLevels.join(", ") : "not measured"}`);
