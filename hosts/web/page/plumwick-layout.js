// Where the game sits in the window. The canvas (sized by the page's style sheet) keeps a shape
// between 4:3 and 16:10 so the design stretched over it stays nearly round; the space around it
// shows the colours of the scene's edge, read from the canvas as a scene comes and now and then.
// A window held upright gets the hint to turn it, and the game waits behind it. Touch devices get a
// button for full screen where the browser offers it.
"use strict";
window.PlumwickLayout = (() => {
  const hint = document.getElementById("turn-hint");
  const fullButton = document.getElementById("fullscreen");
  const EDGE_SAMPLES = 16;
  // A reading waits for the GPU to finish the frame (bench/web/edge-bench.mjs): it is done when the
  // scene changed or the window did, and else only now and then (a scene may darken).
  const EDGE_REFRESH = 300;  // drawn frames
  const changes = [];
  let edgeReadAt = -Infinity;  // the game's frame count at the last reading; -Infinity: read at the next
  let edgeScene = -1;  // the game's count of scene changes at the last reading

  const upright = () => window.innerHeight > window.innerWidth;
  hint.querySelector(".words").textContent = window.PlumwickWords.words.turn;

  // ---- full screen
  const root = document.documentElement;
  const fullscreenOffered = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  const touchDevice = () => matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  const inFullscreen = () => !!(document.fullscreenElement || document.webkitFullscreenElement) ||
    matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches || navigator.standalone === true;
  function showFullscreenButton() {
    fullButton.hidden = !(fullscreenOffered && touchDevice() && !inFullscreen());
  }
  fullButton.addEventListener("click", () => {
    let asked;
    try {
      asked = root.requestFullscreen ? root.requestFullscreen({ navigationUI: "hide" }) : root.webkitRequestFullscreen();
    } catch (e) {
      asked = Promise.reject(e);
    }
    // Sideways in full screen where the browser lets a page hold the orientation (it may not).
    Promise.resolve(asked)
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape").catch(() => {}))
      .catch((e) => console.warn(`plumwick: the browser refused full screen (${e.message})`));
  });
  document.addEventListener("fullscreenchange", showFullscreenButton);
  document.addEventListener("webkitfullscreenchange", showFullscreenButton);

  function update() {
    hint.hidden = !upright();
    showFullscreenButton();
    edgeReadAt = -Infinity;
    for (const f of changes) f();
  }
  window.addEventListener("resize", update);
  window.addEventListener("orientationchange", update);
  update();

  // ---- the colours around the canvas: its outer columns (space left and right) or rows (above
  // and below), stretched outwards
  const probe = document.createElement("canvas");
  function edgeGradients(canvas, columns) {
    const w = canvas.width, h = canvas.height;
    probe.width = columns ? 2 : EDGE_SAMPLES;
    probe.height = columns ? EDGE_SAMPLES : 2;
    const ctx = probe.getContext("2d");
    ctx.clearRect(0, 0, probe.width, probe.height);
    if (columns) {
      ctx.drawImage(canvas, 0, 0, 1, h, 0, 0, 1, EDGE_SAMPLES);
      ctx.drawImage(canvas, w - 1, 0, 1, h, 1, 0, 1, EDGE_SAMPLES);
    } else {
      ctx.drawImage(canvas, 0, 0, w, 1, 0, 0, EDGE_SAMPLES, 1);
      ctx.drawImage(canvas, 0, h - 1, w, 1, 0, 1, EDGE_SAMPLES, 1);
    }
    const data = ctx.getImageData(0, 0, probe.width, probe.height).data;
    const sides = [[], []];
    for (let i = 0; i < EDGE_SAMPLES; ++i)
      for (let side = 0; side < 2; ++side) {
        const at = 4 * (columns ? i * 2 + side : side * EDGE_SAMPLES + i);
        if (data[at + 3] === 0) return null;  // nothing drawn yet
        sides[side].push(`rgb(${data[at]},${data[at + 1]},${data[at + 2]})`);
      }
    const towards = columns ? "to bottom" : "to right";
    return sides.map((s) => `linear-gradient(${towards}, ${s.join(", ")})`);
  }

  // Only right after the game drew its frame number `frames` (the canvas keeps no picture once the
  // browser showed it); `scenes`: the game's count of scene changes.
  function afterFrames(canvas, frames, scenes) {
    if ((scenes === edgeScene && frames < edgeReadAt + EDGE_REFRESH) || !canvas.width || !canvas.height) return;
    edgeReadAt = frames;
    edgeScene = scenes;
    const r = canvas.getBoundingClientRect();
    const columns = r.width < window.innerWidth - 1, rows = r.height < window.innerHeight - 1;
    if (!columns && !rows) return;
    let gradients = null;
    try { gradients = edgeGradients(canvas, columns); } catch (e) { return; }
    if (!gradients) return;
    document.body.style.background = columns
      ? `${gradients[0]} left / 50% 100% no-repeat, ${gradients[1]} right / 50% 100% no-repeat`
      : `${gradients[0]} top / 100% 50% no-repeat, ${gradients[1]} bottom / 100% 50% no-repeat`;
  }

  return {
    upright,
    onChange(f) { changes.push(f); },
    afterFrames,
  };
})();
