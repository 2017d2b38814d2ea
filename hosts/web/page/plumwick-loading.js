// The loading screen: the game's title card over its garden, a progress bar and a word in the
// chosen language. Whatever loads the game reports to it through
//   window.plumwickPage.showLoadProgress(fraction, label)   fraction 0..1; label: optional text
//   window.plumwickPage.hideLoading()
"use strict";
(() => {
  const screen = document.getElementById("loading");
  const bar = screen.querySelector(".bar > div");
  const word = screen.querySelector(".word");
  const label = screen.querySelector(".label");
  const { language, words } = window.PlumwickWords;
  document.documentElement.lang = language;
  word.textContent = words.loading;

  window.plumwickPage = Object.assign(window.plumwickPage || {}, {
    // A fraction that is no number keeps the bar where it was.
    showLoadProgress(fraction, text) {
      const f = Number(fraction);
      if (Number.isFinite(f)) {
        screen.classList.remove("waiting");
        bar.style.width = `${(100 * Math.min(1, Math.max(0, f))).toFixed(1)}%`;
        screen.setAttribute("aria-valuenow", String(Math.round(100 * Math.min(1, Math.max(0, f)))));
      }
      label.textContent = typeof text === "string" ? text : "";
    },
    hideLoading() { screen.hidden = true; },
  });
})();
