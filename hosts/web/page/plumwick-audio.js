// The game's sound in the page, for the C++ Web Audio backend (engine/media/web/AudioWebAudio.cpp):
// sounds decoded by the browser from the page's file system, kept by path; effects as buffer
// sources with their own gain, pitch and pan; one music source. Browsers let sound start only
// after a user gesture: until unlock() (the first touch or key), effects are dropped and the music
// asked for waits; it starts at the unlock.
"use strict";

class PlumwickAudio {
  // readFile(path) -> Uint8Array or null; undecodable(path) reports a file the browser cannot decode.
  constructor(readFile, undecodable) {
    this.readFile = readFile;
    this.undecodable = undecodable;
    const Context = window.AudioContext || window.webkitAudioContext;
    this.ctx = Context ? new Context() : null;
    this.buffers = new Map();  // path -> Promise<AudioBuffer|null>
    this.effects = new Map();  // id -> {path, loop, rate, pan, gain, source, node, startedAt, offset, paused}
    this.music = null;         // {path, loop, source, wanted}
    this.musicVolume = 1;
    if (this.ctx) {
      this.musicGain = this.ctx.createGain();
      this.musicGain.connect(this.ctx.destination);
    }
  }

  available() { return this.ctx !== null; }
  unlocked() { return this.ctx && this.ctx.state === "running"; }

  unlock() {
    if (!this.ctx || this.unlocked()) return;
    this.ctx.resume().then(() => {
      if (this.music && this.music.wanted && !this.music.source) this.startMusic();
    });
  }

  decode(path) {
    if (!this.buffers.has(path)) {
      const bytes = this.readFile(path);
      const p = bytes
        ? this.ctx.decodeAudioData(bytes.slice().buffer).catch(() => null)
        : Promise.resolve(null);
      this.buffers.set(path, p.then((b) => {
        if (!b) this.undecodable(path);
        return b;
      }));
    }
    return this.buffers.get(path);
  }

  preload(path) { if (this.ctx) this.decode(path); }

  // ---- music
  playMusic(path, loop) {
    this.stopMusic();
    this.music = { path, loop: !!loop, source: null, wanted: true, paused: false };
    if (this.unlocked()) this.startMusic();
  }
  startMusic() {
    const m = this.music;
    this.decode(m.path).then((buffer) => {
      if (this.music !== m || !m.wanted || m.source || !buffer) return;
      const source = this.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(this.musicGain);
      source.onended = () => { if (this.music === m && m.source === source && !m.paused) this.music = null; };
      m.source = source;
      m.startedAt = this.ctx.currentTime;
      m.offset = 0;
      source.start();
    });
  }
  pauseMusic() {
    const m = this.music;
    if (!m || m.paused) return;
    m.paused = true;
    if (m.source) {
      m.offset += this.ctx.currentTime - m.startedAt;
      m.source.onended = null;
      m.source.stop();
      m.source = null;
    }
  }
  resumeMusic() {
    const m = this.music;
    if (!m || !m.paused) return;
    m.paused = false;
    if (!this.unlocked()) return;
    this.decode(m.path).then((buffer) => {
      if (this.music !== m || m.paused || m.source || !buffer) return;
      const source = this.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(this.musicGain);
      m.source = source;
      m.startedAt = this.ctx.currentTime;
      source.start(0, m.offset % buffer.duration);
    });
  }
  stopMusic() {
    if (this.music && this.music.source) {
      this.music.source.onended = null;
      this.music.source.stop();
    }
    this.music = null;
  }
  setMusicVolume(_, volume) {
    this.musicVolume = volume;
    if (this.musicGain) this.musicGain.gain.value = volume;
  }
  isMusicPlaying() { return this.music !== null; }

  // ---- effects
  playEffect(path, id, loop, rate, pan, gain) {
    if (!this.unlocked()) return;  // a click before the first touch is not heard later
    const e = { path, loop: !!loop, rate, pan, gain, source: null, offset: 0, paused: false };
    this.effects.set(id, e);
    this.decode(path).then((buffer) => {
      if (this.effects.get(id) !== e) return;
      if (!buffer) { this.effects.delete(id); return; }
      e.buffer = buffer;
      if (!e.paused) this.startEffect(id, e, 0);
    });
  }
  startEffect(id, e, offset) {
    const source = this.ctx.createBufferSource();
    source.buffer = e.buffer;
    source.loop = e.loop;
    source.playbackRate.value = e.rate;
    const gain = this.ctx.createGain();
    gain.gain.value = e.gain;  // the effects volume it started with, kept through pause and resume
    let tail = gain;
    if (e.pan !== 0 && this.ctx.createStereoPanner) {
      const panner = this.ctx.createStereoPanner();
      panner.pan.value = e.pan;
      gain.connect(panner);
      tail = panner;
    }
    source.connect(gain);
    tail.connect(this.ctx.destination);
    source.onended = () => { if (this.effects.get(id) === e && e.source === source) this.effects.delete(id); };
    e.source = source;
    e.startedAt = this.ctx.currentTime;
    e.offset = offset;
    source.start(0, offset);
  }
  stopEffect(_, id) {
    const e = this.effects.get(id);
    if (!e) return;
    this.effects.delete(id);
    if (e.source) { e.source.onended = null; e.source.stop(); }
  }
  stopAllEffects() { for (const id of [...this.effects.keys()]) this.stopEffect(null, id); }
  pauseAllEffects() {
    for (const e of this.effects.values()) {
      if (e.paused) continue;
      e.paused = true;
      if (e.source) {
        const played = (this.ctx.currentTime - e.startedAt) * e.rate + e.offset;
        e.offset = e.loop ? played % e.buffer.duration : played;
        e.source.onended = null;
        e.source.stop();
        e.source = null;
      }
    }
  }
  resumeAllEffects() {
    for (const [id, e] of this.effects) {
      if (!e.paused) continue;
      e.paused = false;
      if (e.buffer) {
        if (e.offset >= e.buffer.duration) this.effects.delete(id);
        else this.startEffect(id, e, e.offset);
      }
    }
  }
  isEffectPlaying(id) { return this.effects.has(id); }
  playingEffects() { return [...this.effects.keys()]; }
}
window.PlumwickAudio = PlumwickAudio;
