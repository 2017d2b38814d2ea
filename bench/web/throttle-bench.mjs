// Game time against wall-clock time in a page that draws 20 to 30 frames a second (Debian's headless
// Chromium, its CPU throttled through the DevTools protocol): node bench/web/throttle-bench.mjs build-web/site
// The way from the splash to level selection as a user plays it (free play on the browser's animation
// frames, a touch on play), run at a throttling rate raised until the way draws 20 to 30 frames a
// second; for each scene switch the game seconds between its two scene events (the log's t), the wall
// seconds between their arrival in the page, and the game seconds the frame-time rule gives for the
// page's animation frame times. Only prints figures (see bench/README.md).
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "../../hosts/web/serve.mjs";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2] || "build-web/site");
const CHROMIUM = process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium";
const QUERY = "?log=1&seed=1&language=en";
const LOW = 20, HIGH = 30, AIM = 25;
const WAY = ["SplashScreen", "MainScreen", "LoadingScene", "Level_Screen1"];
const INTERVAL = 1 / 60, MAX_STEP = 4 / 60;

const { server, url } = await startServer({ root: site });
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Before the page's own script: the time of every animation frame (registered ahead of the game's
// loop, so it runs first in each frame) and, for every event-log line, when it arrived and in which frame.
function stampLines() {
  const frames = [], stamps = [];
  window.benchFrames = frames;
  window.benchStamps = stamps;
  const tick = (t) => { frames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  let log;
  Object.defineProperty(window, "plumwickLog", {
    configurable: true,
    get: () => log,
    set(v) {
      log = v;
      const push = v.push.bind(v);
      v.push = (...lines) => {
        const wall = performance.now();
        for (const line of lines) stamps.push({ line, wall, frame: frames.length - 1 });
        return push(...lines);
      };
    },
  });
}

const waitFor = (page, needle, timeout) => page.waitForFunction(
  (n) => window.benchStamps && window.benchStamps.some((s) => s.line.includes(n)), { timeout, polling: 100 }, needle);

// The game seconds the frame-time rule gives for frames (from, to] of the page's frame times (ms).
function ruleSeconds(times, from, to) {
  let sum = 0;
  for (let k = from + 1; k <= to; ++k) {
    const real = (times[k] - times[k - 1]) / 1000;
    if (!(real > 0)) continue;
    sum += Math.abs(real - INTERVAL) <= INTERVAL / 4 ? INTERVAL : Math.min(real, MAX_STEP);
  }
  return sum;
}

async function playWay(rate) {
  const context = await browser.createBrowserContext();  // a first launch each time: a storage of its own
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true });
    await page.evaluateOnNewDocument(stampLines);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    await page.goto(url + QUERY, { waitUntil: "domcontentloaded", timeout: 120000 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });  // again, should the navigation have changed process
    await waitFor(page, '"method":"mainScreenTrue"', 120000);  // the title is up and answers touches
    await sleep(500);
    const box = await page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    // Design space 1024 x 768, origin lower left, stretched over the canvas.
    const client = (x, y) => ({ x: box.x + (x * box.w) / 1024, y: box.y + ((768 - y) * box.h) / 768 });
    let taps = 0;
    while (taps < 3) {
      const at = client(290, 189);  // play
      ++taps;
      await page.touchscreen.touchStart(at.x, at.y);  // Input.dispatchTouchEvent: the browser's own pointer events
      await sleep(120);
      await page.touchscreen.touchEnd();
      try { await waitFor(page, '"file":"play button.mp3"', 5000); break; } catch (_) { /* not taken: again */ }
    }
    let complete = true;
    try { await waitFor(page, `"name":"${WAY[WAY.length - 1]}"`, 120000); } catch (_) { complete = false; }
    const { stamps, times } = await page.evaluate(() => ({ stamps: window.benchStamps, times: window.benchFrames }));
    // Level selection once it has settled, for comparison with the way.
    const settled = await page.evaluate(() => new Promise((resolve) => {
      const n = window.benchFrames.length, t0 = performance.now();
      setTimeout(() => resolve(((window.benchFrames.length - n) * 1000) / (performance.now() - t0)), 3000);
    }));
    const scenes = stamps.map((s) => ({ ...JSON.parse(s.line), wall: s.wall, frame: s.frame })).filter((e) => e.ev === "scene");
    const span = (a, b) => {
      const wall = (b.wall - a.wall) / 1000;
      let longest = 0, over = 0, overMs = 0;
      for (let k = a.frame + 1; k <= b.frame; ++k) {
        // A frame's time stamp is when the browser began it, which a busy main thread leaves behind
        // the real time: the first frame of the span counts from the first event's arrival.
        const d = times[k] - (k === a.frame + 1 ? Math.max(times[k - 1], a.wall) : times[k - 1]);
        longest = Math.max(longest, d);
        if (d > MAX_STEP * 1000 + 0.5) { ++over; overMs += d; }
      }
      return { name: `${a.name} -> ${b.name}`, game: b.t - a.t, wall, fps: (b.frame - a.frame) / wall,
        rule: ruleSeconds(times, a.frame, b.frame), longest, over, overMs, frames: b.frame - a.frame };
    };
    const rows = scenes.slice(1).map((b, i) => span(scenes[i], b));
    const whole = scenes.length > 1 ? { ...span(scenes[0], scenes[scenes.length - 1]), name: "whole way" } : null;
    const way = scenes.map((s) => s.name).join(", ");
    return { rate, rows, whole, taps, settled, complete: complete && way === WAY.join(", "), way };
  } finally {
    await context.close();
  }
}

// ---- the rate, raised (or lowered) until the whole way draws 20 to 30 frames a second
const tried = [];
let run, rate = 1, fast = null, slow = null;  // fast: a rate with more than 30 frames a second, slow: fewer than 20
for (let i = 0; i < 12; ++i) {
  run = await playWay(rate);
  if (!run.complete) break;
  const fps = run.whole.fps;
  tried.push(`${rate.toFixed(1)}x ${fps.toFixed(1)}/s`);
  if (fps >= LOW && fps <= HIGH) break;
  if (fps > HIGH) fast = rate; else slow = rate;
  // Past the display's interval the main thread's time per frame grows with the rate.
  let next = fps > 50 ? rate * 2 : (rate * fps) / AIM;
  if (fast !== null && slow !== null && (next <= fast || next >= slow)) next = Math.sqrt(fast * slow);
  rate = Math.max(1, Math.round(next * 10) / 10);
}
await browser.close();
server.close();

console.log(`throttling tried (rate, the way's frames a second): ${tried.join(", ")}`);
if (!run.complete) {
  console.log(`the way was not played through at ${run.rate}x: scenes ${run.way || "none"}; expected ${WAY.join(", ")}`);
  process.exitCode = 1;  // nothing measured, unlike a slow figure
} else {
  if (run.whole.fps < LOW || run.whole.fps > HIGH) console.log(`no rate tried gave ${LOW} to ${HIGH} frames a second: the last one's figures`);
  console.log(`CPU throttled ${run.rate.toFixed(1)}x: the way at ${run.whole.fps.toFixed(1)} frames a second; ` +
    `level selection afterwards ${run.settled.toFixed(1)}/s; play tapped ${run.taps} time${run.taps > 1 ? "s" : ""}`);
}
const head = ["scene switch", "game s", "wall s", "game/wall", "frames/s", "rule's s", "> 4/60", "their s", "longest ms"];
const cells = [...run.rows, ...(run.whole ? [run.whole] : [])].map((r) => [r.name, r.game.toFixed(3), r.wall.toFixed(3),
  (r.game / r.wall).toFixed(3), r.fps.toFixed(1), r.rule.toFixed(3), `${r.over}/${r.frames}`, (r.overMs / 1000).toFixed(3),
  r.longest.toFixed(0)]);
const widths = head.map((h, c) => Math.max(h.length, ...cells.map((r) => r[c].length)));
const line = (r) => r.map((x, c) => (c ? x.padStart(widths[c]) : x.padEnd(widths[c]))).join("  ");
console.log(line(head));
for (const r of cells) console.log(line(r));
console.log("rule's s: the game seconds the frame-time rule gives for the page's animation frame times; " +
  "> 4/60: the frames longer than the longest step, of all; their s: those frames' wall seconds");
