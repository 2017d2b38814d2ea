// The page around the game (build-web/site/): puts the asset pack's parts into the page's file
// system as plumwick-loader.js brings them, keeps the settings store in the browser's storage,
// turns the page's address into the game's command line, and hands it touches, keys, the back
// button, visibility and animation frames.
//   ?captions=1                 captions on for this visit (as --captions)
//   ?language=CODE              the voice lines' language for this visit (as --language)
//   ?seed=N  ?log=1             seed the game; write the event log to the console ("plumwick-log ")
//   ?script=URL[&seed=N][&log=1] run a simulator script on the virtual clock, as --headless does
//   ?record=1  ?clock=test      for tests: record the input as a script (/run/input.play); frames
//                               only by plumwick.step(n)
"use strict";
(() => {
  performance.mark("plumwick page running");
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  // The loading screen and its bar; where the canvas sits and when the game waits behind the hint
  // to turn the phone; the back button's history entry (plumwick-loading.js, -layout.js, -history.js).
  const loading = window.plumwickPage;
  const layout = window.PlumwickLayout;
  const message = document.getElementById("message");
  const STORE_PATH = "/persist/settings.xml";
  const STORE_KEY = "plumwick.settings";
  const REST_LATEST_MS = 20000;  // the pack's other parts start by then even if the title never came
  const ASSET_ROOT = "/assets/";  // where the pack is unpacked, the game's asset folder
  const scripted = params.has("script");

  window.plumwickLog = [];

  function say(text, fatal) {
    message.textContent = text;
    message.className = fatal ? "fatal" : "warning";
    message.style.display = "block";
  }

  // ---- the settings store in the browser's storage, or in memory when the browser refuses
  const storage = {
    refused: false,
    refuse(e) {
      if (this.refused) return;
      this.refused = true;
      console.warn(`plumwick: the browser does not keep the settings (${e.name}: ${e.message}); they last for this visit`);
    },
    read() {
      try { return window.localStorage.getItem(STORE_KEY); } catch (e) { this.refuse(e); return null; }
    },
    write(content) {
      if (this.refused) return;
      try { window.localStorage.setItem(STORE_KEY, content); } catch (e) { this.refuse(e); }
    },
  };

  // ---- what the C++ side calls (hosts/web/WebPage.cpp)
  const page = {
    logLine(line) {
      window.plumwickLog.push(line);
      console.log("plumwick-log " + line);
    },
    consoleLine(line) { console.log(line); },
    keepSettings(content) { if (!scripted) storage.write(content); },
    scriptFinished(status) { window.plumwickDone = { status }; },
    firstFrameDrawn() {
      window.plumwickFirstFrameMs = performance.now();
      performance.mark("plumwick first frame");
    },
    sceneShown(name) { if (name === "MainScreen") plumwickLoader.streamRest(); },
    sceneFilesShare: (scene) => plumwickLoader.sceneFilesShare(scene),
    openUrl(url) {
      const tab = window.open(url, "_blank");
      if (tab) tab.opener = null;
      return tab !== null;
    },
    hostCall(method) { backButton && backButton.hostCall(method); },
  };

  // ---- the font faces the labels are drawn in, one per font file of the pack
  const fonts = {
    families: new Map(),
    canvas: document.createElement("canvas"),
    family(path) { return this.families.get(path); },
    // The canvas font for a face and its fallbacks (paths one a line); null without the first face.
    font(paths, px, bold) {
      const families = paths.split("\n").map((p) => this.families.get(p)).filter(Boolean);
      if (!this.families.get(paths.split("\n")[0])) return null;
      return `${bold ? "bold " : ""}${px}px ${families.map((f) => `"${f}"`).join(", ")}`;
    },
    context(width, height, clear) {
      if (width && (this.canvas.width !== width || this.canvas.height !== height)) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      const ctx = this.canvas.getContext("2d", { willReadFrequently: true });
      if (clear) ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
      return ctx;
    },
    async load(path, bytes) {
      this.made = (this.made || 0) + 1;  // faces load side by side: each its own name at once
      const family = "plumwick-font-" + this.made;
      try {
        const face = new FontFace(family, bytes);
        await face.load();
        document.fonts.add(face);
        this.families.set(path, family);
      } catch (e) {
        console.warn(`plumwick: the browser cannot read the font ${path} (${e.message})`);
      }
    },
  };

  // ---- the command line from the address
  function commandLine() {
    const args = ["--assets", "/assets"];
    const seed = params.get("seed");
    if (seed !== null) args.push("--seed", seed);
    if (params.get("log") === "1") args.push("--log", "-");
    if (params.get("captions") === "1") args.push("--captions");
    if (params.get("language")) args.push("--language", params.get("language"));
    if (scripted) return ["--headless", "--script", "/run/script.play", "--store", "/run/settings.xml", ...args];
    args.push("--store", STORE_PATH);
    if (params.get("record") === "1") args.push("--record", "/run/input.play");
    if (params.get("clock") === "test") args.push("--test-clock");
    return args;
  }

  function webglAvailable() {
    try {
      return !!(window.WebGLRenderingContext && document.createElement("canvas").getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // ---- input
  function attachInput(M) {
    // Pointers go to the game under the browser's own ids, in the canvas's pixels; the game keeps
    // track of which are down (a reused id, a pointer never down, the page hidden with fingers down).
    const PHASE = { began: 0, moved: 1, ended: 2, cancelled: 3 };
    const send = (phase, e) => {
      const r = canvas.getBoundingClientRect();
      const sx = r.width > 0 ? canvas.width / r.width : 1, sy = r.height > 0 ? canvas.height / r.height : 1;
      M._plumwick_touch(phase, e.pointerId, (e.clientX - r.left) * sx, (e.clientY - r.top) * sy);
    };
    const otherButton = (e) => e.pointerType === "mouse" && e.button !== 0;
    canvas.addEventListener("pointerdown", (e) => {
      audio && audio.unlock();
      if (otherButton(e)) return;
      e.preventDefault();
      canvas.focus();
      try { canvas.setPointerCapture(e.pointerId); } catch (_) { /* a touch already gone */ }
      send(PHASE.began, e);
    });
    // A pointer with no button pressed is only hovering (a mouse, a pen above the screen).
    canvas.addEventListener("pointermove", (e) => { if (e.buttons !== 0) send(PHASE.moved, e); });
    canvas.addEventListener("pointerup", (e) => { if (!otherButton(e)) send(PHASE.ended, e); });
    canvas.addEventListener("pointercancel", (e) => send(PHASE.cancelled, e));
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());

    window.addEventListener("keydown", (e) => {
      audio && audio.unlock();
      if (e.key === "Escape" || e.key === "Backspace") {
        e.preventDefault();
        if (!e.repeat) M._plumwick_back_key(1);
      } else if ((e.key === "c" || e.key === "C") && !e.repeat) {
        M._plumwick_toggle_captions();
      } else if ((e.key === "l" || e.key === "L") && !e.repeat) {
        M._plumwick_next_language();
      }
    });
    window.addEventListener("keyup", (e) => {
      if (e.key === "Escape" || e.key === "Backspace") M._plumwick_back_key(0);
    });
    // The browser's back button: the back key while the game has a use for it, else it leaves.
    framesSeen = M._plumwick_frames();  // nothing drawn yet
    backButton = new PlumwickHistory({
      wantsBack: () => M._plumwick_wants_back() === 1,
      backKey: () => { M._plumwick_back_key(1); M._plumwick_back_key(0); },
      frames: () => M._plumwick_frames(),
    });
    // Hidden, or held upright behind the hint to turn it: the game is in the background.
    const pause = () => M._plumwick_visibility(document.hidden || layout.upright() ? 1 : 0);
    document.addEventListener("visibilitychange", pause);
    layout.onChange(pause);
    pause();
    // Only a new size is set: setting the canvas's size clears its picture, even the same size.
    let sent = null;
    const resize = () => {
      const dpr = window.devicePixelRatio || 1;
      const w = Math.round(canvas.clientWidth * dpr), h = Math.round(canvas.clientHeight * dpr);
      if (sent && sent[0] === w && sent[1] === h) return;
      sent = [w, h];
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      M._plumwick_resize(w, h);
    };
    window.addEventListener("resize", resize);
    new ResizeObserver(resize).observe(canvas);  // the toolbar shown or hidden changes only dvh
    resize();
    const frame = (t) => {
      M._plumwick_animation_frame(t);
      afterFrames();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // ---- start
  let audio = null;
  let backButton = null;
  let framesSeen = -1;
  const afterFrames = () => {
    if (!backButton) return;
    backButton.update();
    // The canvas holds a picture only right after a frame was drawn into it.
    const frames = window.Module._plumwick_frames();
    if (frames !== framesSeen) layout.afterFrames(canvas, frames, window.Module._plumwick_scene_changes());
    framesSeen = frames;
  };
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(canvas.clientWidth * dpr);
  canvas.height = Math.round(canvas.clientHeight * dpr);
  if (!scripted && !webglAvailable()) {
    loading.hideLoading();
    say("This browser cannot show the game: it has no WebGL (it may be switched off in its settings, " +
        "or the graphics driver is not supported). Try another browser or turn WebGL on.", true);
    window.plumwickDone = { status: 1, error: "no WebGL" };
    return;
  }

  const runtime = new Promise((resolve) => {
    window.Module = {
      canvas,
      plumwickPage: page,
      plumwickFonts: fonts,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      locateFile: (file) => plumwickLoader.url(file),
      // The module the loader compiled while the rest came (plumwickLoader.code).
      instantiateWasm: (imports, receive) => {
        plumwickLoader.code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => {
            loading.hideLoading();
            say(`The game's code could not be started (${e.message}). Reload the page to try again.`, true);
            window.plumwickDone = { status: 1, error: String(e.message) };
          });
        return {};
      },
      onRuntimeInitialized: () => {
        performance.mark("plumwick code ready");
        resolve();
      },
      onAbort: (what) => {
        loading.hideLoading();
        say("The game stopped with an error: " + what, true);
        window.plumwickDone = { status: 1, error: String(what) };
      },
    };
    const s = document.createElement("script");
    s.src = plumwickLoader.url("plumwick.js");
    s.onerror = () => {
      loading.hideLoading();
      say("The game's code could not be downloaded. Reload the page to try again.", true);
    };
    document.body.appendChild(s);
  });
  // A scripted run and the test clock take the whole pack, as the native game has it; free play
  // starts with the first part, the others following into the file system.
  const pack = scripted || params.get("clock") === "test" ? plumwickLoader.whole : plumwickLoader.first;
  if (pack === plumwickLoader.whole) plumwickLoader.streamRest();
  else setTimeout(() => plumwickLoader.streamRest(), REST_LATEST_MS);
  const script = scripted
    ? fetch(params.get("script")).then((r) => (r.ok ? r.text() : Promise.reject(new Error(`${r.status} ${r.statusText}`))))
    : Promise.resolve(null);

  // A font face per font file of the pack, named as the engine names the file ("fonts/DejaVuSans.ttf").
  const loadFaces = (files) => Promise.all(files.filter((f) => f.path.startsWith(ASSET_ROOT) && /\.(ttf|otf)$/i.test(f.path))
    .map((f) => fonts.load(f.path.slice(ASSET_ROOT.length), f.bytes)));
  const writeFiles = (FS, files) => {
    for (const f of files) {
      FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf("/")));
      FS.writeFile(f.path, f.bytes, { canOwn: true });  // the pack's bytes as they are, not a copy
    }
  };
  const sayMissing = ({ files, expected, error, problem }) => {
    if (!error && !problem) return;
    const lost = expected > files.length ? ` ${expected - files.length} of ${expected} files are missing.` : "";
    say(`Some of the game's pictures and sounds did not download (${error || problem}).${lost} ` +
        "The game goes on without them; reload the page to try again.", false);
  };

  // The fonts load while the game's code still starts.
  const faces = pack.then((arrived) => loadFaces(arrived.files));
  Promise.all([runtime, pack, script.catch((e) => ({ failed: e }))]).then(async ([, arrived, scriptText]) => {
    const M = window.Module;
    const FS = M.FS;
    writeFiles(FS, arrived.files);
    await faces;
    performance.mark("plumwick files written");
    // What arrives later (the parts behind the first, a part that failed asked for again).
    plumwickLoader.onPart((files) => {
      writeFiles(FS, files);
      return loadFaces(files);
    }, { past: pack !== plumwickLoader.whole });
    if (pack !== plumwickLoader.whole) plumwickLoader.whole.then(sayMissing);
    loading.hideLoading();
    sayMissing(arrived);
    FS.mkdirTree("/run");
    FS.mkdirTree("/persist");
    if (scripted) {
      if (scriptText && scriptText.failed) {
        console.log(`cannot read script ${params.get("script")}: ${scriptText.failed.message}`);
        window.plumwickDone = { status: 2 };
        return;
      }
      FS.writeFile("/run/script.play", scriptText);
    } else {
      const kept = storage.read();
      if (kept !== null) FS.writeFile(STORE_PATH, kept);
      audio = new PlumwickAudio(
        (path) => { try { return FS.readFile(path); } catch (e) { return null; } },
        (path) => M.ccall("plumwick_audio_undecodable", null, ["string"], [path]));
      M.plumwickAudio = audio;
    }
    window.plumwick = {
      step: (n) => { M._plumwick_step(n); afterFrames(); },
      frames: () => M._plumwick_frames(),
      screenshot: (path) => (M.ccall("plumwick_screenshot", "number", ["string"], [path]) ? FS.readFile(path) : null),
      readFile: (path) => FS.readFile(path, { encoding: "utf8" }),
      captions: () => M._plumwick_captions_enabled() === 1,
      finishRecording: () => M._plumwick_finish_recording(),
      draws: () => M._plumwick_draws() === 1,
    };
    performance.mark("plumwick main");
    M.callMain(commandLine());
    performance.mark("plumwick launched");
    if (!scripted) attachInput(M);
  });
})();
