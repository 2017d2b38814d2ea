// The browser build's figures in Debian's headless Chromium (run after ./test, or scripts/web.sh's
// build_web): node bench/web/page-bench.mjs build-web/site
//   first frame   navigation to the first drawn frame of the splash, median of 7 fresh loads
//   title         game frames and browser animation frames per second on the title screen
//   stress/N      the stress scene's main-thread time per frame in the page (the step and the draw,
//                 WebGL's calls included), median of 300 frames; compare with BM_OffscreenFrame/stress/N
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "../../hosts/web/serve.mjs";

const require = createRequire(path.resolve("tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2] || "build-web/site");
const { server, url } = await startServer({ root: site });
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args });
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

const firsts = [];
for (let i = 0; i < 7; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url);
  await page.waitForFunction("window.plumwickFirstFrameMs", { timeout: 60000 });
  firsts.push(await page.evaluate("window.plumwickFirstFrameMs"));
  await context.close();
}
console.log(`first frame: median ${median(firsts).toFixed(0)} ms from navigation (${firsts.map((t) => t.toFixed(0)).join(", ")})`);

{
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url);
  await page.waitForFunction("window.plumwick && plumwick.frames() > 150", { timeout: 60000 });  // the title screen
  const r = await page.evaluate(() => new Promise((resolve) => {
    const f0 = plumwick.frames(), t0 = performance.now();
    let raf = 0;
    const tick = () => {
      ++raf;
      if (performance.now() - t0 < 5000) requestAnimationFrame(tick);
      else resolve({ game: (plumwick.frames() - f0) / 5, browser: raf / 5 });
    };
    requestAnimationFrame(tick);
  }));
  console.log(`title screen: ${r.game.toFixed(1)} game frames/s, the browser's animation frames ${r.browser.toFixed(1)}/s`);
  await page.close();
}

for (const sprites of [500, 2000, 8000]) {
  const page = await browser.newPage();
  await page.goto(`${url}stress.html?sprites=${sprites}&frames=300`);
  await page.waitForFunction("window.stressResult", { timeout: 120000 });
  const r = await page.evaluate("window.stressResult");
  console.log(`stress/${sprites}: ${r.medianMs.toFixed(2)} ms main thread per frame, ${r.fps.toFixed(1)} fps`);
  await page.close();
}
await browser.close();
server.close();
