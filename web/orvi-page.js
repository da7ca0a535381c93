// SPDX-License-Identifier: MIT
// The page around the saver: the canvas's painter, the timer that steps the
// drawing, the settings' controls and full screen.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const say = (text) => { message.textContent = text; message.hidden = false; };
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("Orvi needs WebAssembly, which this browser does not run.");
    return;
  }

  const styles = ["Eclectic", "Coherent", "Focused", "Stylized", "Random"];
  const keys = ["Speed", "Background", "Connected", "ClearFreq", "Style"];
  let ctx = null;
  const rgb = (r, g, b) => `rgb(${r},${g},${b})`;
  const dashes = [[], [18, 6], [3, 3], [9, 6, 3, 6], [9, 3, 3, 3, 3, 3]];
  const family = "OrviSymbols";

  // The surface's calls, in device pixels: lines come as runs of whole pixels, a
  // one-pixel pen's boxes and rings run through the pixels' centres.
  const painter = {
    fill(r, g, b) {
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    },
    spans(runs, r, g, b) {
      ctx.fillStyle = rgb(r, g, b);
      for (let i = 0; i < runs.length; i += 3) ctx.fillRect(runs[i + 1], runs[i], runs[i + 2] - runs[i + 1], 1);
    },
    stroke(width, style, r, g, b) {
      ctx.lineWidth = width;
      ctx.setLineDash(width === 1 ? dashes[style] || [] : []);
      ctx.lineCap = width === 1 && style !== 0 ? "butt" : "round";
      ctx.lineJoin = "round";
      ctx.strokeStyle = rgb(r, g, b);
    },
    shape(kind, x0, y0, x1, y1, width, style, r, g, b, filled, fr, fg, fb) {
      ctx.beginPath();
      if (kind === 0) {
        ctx.rect(Math.min(x0, x1) + 0.5, Math.min(y0, y1) + 0.5, Math.abs(x1 - x0), Math.abs(y1 - y0));
      } else {
        ctx.arc(x0 + 0.5, y0 + 0.5, x1, 0, 2 * Math.PI);
      }
      if (filled) { ctx.fillStyle = rgb(fr, fg, fb); ctx.fill(); }
      this.stroke(width, style, r, g, b);
      ctx.stroke();
    },
    text(x, y, ascent, pixels, codepoint, r, g, b) {
      ctx.font = `${pixels}px ${family}`;
      ctx.textBaseline = "alphabetic";
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillText(String.fromCodePoint(codepoint), x, y + ascent);
    },
  };

  // The five settings as the saver keeps them, in localStorage under its names.
  const get = (key) => { try { return localStorage.getItem(key); } catch (e) { return null; } };
  const set = (key, text) => { try { localStorage.setItem(key, text); } catch (e) { /* not kept */ } };
  const control = (id) => document.getElementById(id);
  function showSettings() {
    Module._orvi_repair_settings();
    const value = (key, fallback) => get(key) ?? fallback;
    control("Speed").value = value("Speed", "5");
    control("Style").value = String(Math.round(parseFloat(value("Style", "2")))) ;
    const clear = Math.round(parseFloat(value("ClearFreq", "60")));
    control("ClearNever").checked = clear === 0;
    control("ClearFreq").disabled = clear === 0;
    control("ClearFreq").value = clear === 0 ? 60 : clear;
    control("Connected").checked = value("Connected", "1") === "1";
    control("Background").checked = value("Background", "0") === "1";
  }
  function saveSettings() {
    set("Speed", String(control("Speed").value));
    set("Style", String(control("Style").value));
    let clear = Math.round(Number(control("ClearFreq").value) / 10) * 10;
    clear = Math.min(320, Math.max(10, clear || 60));
    set("ClearFreq", control("ClearNever").checked ? "0" : String(clear));
    set("Connected", control("Connected").checked ? "1" : "0");
    set("Background", control("Background").checked ? "1" : "0");
    showSettings();
    start();
  }

  // One step whenever the last one says the next is due; none while the tab is hidden.
  let timer = 0;
  function schedule(ms) {
    clearTimeout(timer);
    timer = 0;
    if (ms >= 0 && !document.hidden) timer = setTimeout(tick, ms);
  }
  function tick() { schedule(Module._orvi_step()); }
  function start() {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    ctx = canvas.getContext("2d", { alpha: false });
    Module._orvi_start(canvas.width, canvas.height, 96 * ratio);
    schedule(0);
  }
  // A seeded run drawn at once on a canvas of its own, as orvi-render draws it on
  // an image: the picture as a PNG data URL and where the pen ended, for the tests.
  window.orviSeededPicture = (width, height, kind, seed, figures) => {
    const page = ctx;
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    ctx = picture.getContext("2d", { alpha: false });
    try {
      const end = Module._orvi_draw_seeded(width, height, 96, kind, seed, figures);
      const y = ((end & 0xFFFF) << 16) >> 16;
      return { png: picture.toDataURL("image/png"), end: [(end - y) / 65536, y] };
    } finally {
      ctx = page;
    }
  };
  document.addEventListener("visibilitychange", () => { if (document.hidden) schedule(-1); else tick(); });
  window.addEventListener("pagehide", () => { schedule(-1); Module._orvi_stop(); });
  // A page kept for the back button comes back with its run stopped.
  window.addEventListener("pageshow", (e) => { if (e.persisted) start(); });
  let resizeTimer = 0;
  window.addEventListener("resize", () => { clearTimeout(resizeTimer); resizeTimer = setTimeout(start, 200); });

  // Full screen is the saver: a key, a click or the fourth move of the pointer ends it.
  let moves = 0;
  const endFullScreen = () => { if (document.fullscreenElement) document.exitFullscreen(); };
  control("fullscreen").addEventListener("click", () => {
    moves = 0;
    if (canvas.requestFullscreen) canvas.requestFullscreen().catch(() => {});
  });
  document.addEventListener("fullscreenchange", () => { moves = 0; setTimeout(start, 50); });
  document.addEventListener("keydown", (e) => { if (document.fullscreenElement) { e.preventDefault(); endFullScreen(); } });
  canvas.addEventListener("mousedown", endFullScreen);
  canvas.addEventListener("mousemove", () => { if (document.fullscreenElement && ++moves >= 4) endFullScreen(); });

  for (let i = 0; i < styles.length; i++) {
    const o = document.createElement("option");
    o.value = String(i + 1);
    o.textContent = styles[i];
    control("Style").appendChild(o);
  }
  control("ClearNever").addEventListener("change", () => { control("ClearFreq").disabled = control("ClearNever").checked; });
  for (const id of [...keys, "ClearNever"]) control(id).addEventListener("change", saveSettings);

  window.Module = {
    orviPainter: painter,
    print: () => {},
    printErr: (t) => console.warn(t),
    onRuntimeInitialized: async () => {
      try {
        const buffer = await (await fetch("symbols.ttf")).arrayBuffer();
        // The file measures the glyphs; the face draws them.
        const bytes = new Uint8Array(buffer);
        const at = Module._malloc(Math.max(1, bytes.length));
        Module.HEAPU8.set(bytes, at);
        Module._orvi_font_file(at, bytes.length);
        Module._free(at);
        const face = new FontFace(family, buffer);
        document.fonts.add(await face.load());
      } catch (e) {
        console.warn("the symbol font did not load", e);
      }
      showSettings();
      start();
      document.body.dataset.running = "1";
    },
  };
  const loader = document.createElement("script");
  loader.src = "orvi.js";
  loader.onerror = () => say("Orvi did not load.");
  document.body.appendChild(loader);
})();
