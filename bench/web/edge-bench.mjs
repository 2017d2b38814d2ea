// What reading the scene's edge colours costs the page (plumwick-layout.js: as a scene comes and every
// 300th drawn frame, while there is space beside the canvas), against a game frame's main-thread
// time, at a phone's size held sideways:
//   node bench/web/edge-bench.mjs build-web/site
// In Debian's headless Chromium (WebGL through SwiftShader), the title screen on the test clock,
// 844 x 390 at 3 and at 1 device pixels per CSS pixel; medians of 60 of each, main-thread time.
// Only prints figures.
import path from "node:path";
import { createRequire } from "node:module";
import { startServer } from "../../hosts/web/serve.mjs";

const require = createRequire(new URL("../../tests/web/package.json", import.meta.url));
const puppeteer = require("puppeteer-core");
const site = path.resolve(process.argv[2] || "build-web/site");
const CHROMIUM = process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium";
const ROUNDS = 60;

const { server, url } = await startServer({ root: site });
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
try {
  for (const deviceScaleFactor of [3, 1]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor, isMobile: true, hasTouch: true });
    await page.goto(`${url}?clock=test&seed=1&language=en`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction("window.plumwick", { timeout: 60000 });
    const figures = await page.evaluate((rounds) => {
      const canvas = document.getElementById("canvas");
      const M = window.Module;
      M._plumwick_step(300);  // the title screen
      const frame = [], edge = [];
      for (let i = 0; i < rounds; ++i) {
        let t = performance.now();
        M._plumwick_step(1);  // one game frame, drawn
        frame.push(performance.now() - t);
        t = performance.now();
        window.PlumwickLayout.afterFrames(canvas, i, -2 - i);  // as if a new scene came: a reading
        edge.push(performance.now() - t);
      }
      const median = (a) => a.sort((x, y) => x - y)[a.length >> 1];
      return { frame: median(frame), edge: median(edge), pixels: `${canvas.width} x ${canvas.height}` };
    }, ROUNDS);
    console.log(`canvas ${figures.pixels} device pixels`);
    console.log(`game frame (step and draw): ${figures.frame.toFixed(2)} ms median`);
    console.log(`edge reading: ${figures.edge.toFixed(2)} ms median (it waits for the GPU to finish the frame)`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
