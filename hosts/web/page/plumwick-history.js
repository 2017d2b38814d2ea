// The browser's back button. It leaves the page, unless the game has a use for the back key at
// that moment (the title screen and level selection): then the page keeps one history entry of
// its own, and the back button taking it away is the game's back key. The title screen hands the
// key to its host: when that came from the back button, the page leaves as the button meant.
"use strict";
window.PlumwickHistory = class {
  // wantsBack(): the game's answer now; backKey(): one press and release; frames(): frames run.
  constructor({ wantsBack, backKey, frames }) {
    this.wantsBack = wantsBack;
    this.backKey = backKey;
    this.frames = frames;
    this.own = !!(history.state && history.state.plumwick);  // a reload on the page's own entry
    this.dropping = false;
    this.pressedAt = null;  // the frame count when the back button last went to the game
    window.addEventListener("popstate", () => this.popped());
  }

  // After frames ran: one entry of our own while the game wants the key, none otherwise.
  update() {
    if (this.pressedAt !== null) {
      const frames = this.frames();
      if (frames <= this.pressedAt) return;  // the game has not run since: the key still waits for it
      if (frames > this.pressedAt + 1) this.pressedAt = null;
    }
    if (this.dropping) return;
    const wants = this.wantsBack();
    if (wants && !this.own) {
      history.pushState({ plumwick: true }, "");
      this.own = true;
    } else if (!wants && this.own) {
      this.dropping = true;
      history.back();
    }
  }

  popped() {
    const ours = this.own && !this.dropping;
    this.own = !!(history.state && history.state.plumwick);
    if (this.dropping) {
      this.dropping = false;
      return;
    }
    if (!ours) return;
    this.pressedAt = this.frames();
    this.backKey();
  }

  // The game asked its host for something; "getInstance" is the title screen's back key.
  hostCall(method) {
    if (method !== "getInstance" || this.pressedAt === null) return;
    this.pressedAt = null;
    history.back();
  }
};
