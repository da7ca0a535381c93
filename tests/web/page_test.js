// SPDX-License-Identifier: MIT
// The page in headless Chromium: figures on the canvas at device pixels, at pixel
// ratios 1 and 2; a changed setting kept across a reload and a bad one repaired;
// full screen ended by a key.
//   node page_test.js PAGE_DIR
"use strict";
const path = require("path");
const { browserForPage, serve, open } = require("./browser.js");

const pageDir = path.resolve(process.argv[2]);
const chromium = browserForPage(pageDir);

const failures = [];
const check = (ok, what) => { console.log(`${ok ? "ok" : "FAIL"}: ${what}`); if (!ok) failures.push(what); };
setTimeout(() => { console.log("FAIL: the page test did not finish in 60 s"); process.exit(1); }, 60000).unref();

(async () => {
  const server = await serve(pageDir);
  const url = server.url;
  let tab = null;
  try {
    tab = await open(chromium);
    const { page, evaluate, until } = tab;
    // Colours on the canvas other than its most common one (the background).
    const figurePixels = `(() => {
      const c = document.getElementById("canvas");
      const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 4) {
        const k = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
        counts.set(k, (counts.get(k) || 0) + 1);
      }
      return d.length / 4 - Math.max(...counts.values());
    })()`;
    await page("Page.enable");
    await page("Runtime.enable");

    for (const ratio of [1, 2]) {
      await page("Emulation.setDeviceMetricsOverride", { width: 640, height: 480, deviceScaleFactor: ratio, mobile: false });
      await page("Page.navigate", { url });
      const opened = Date.now();
      const drawn = await until(`document.body && document.body.dataset.running === "1" && ${figurePixels} > 50`, 2000);
      check(drawn, `figures on the canvas within 2 s at devicePixelRatio ${ratio} (${Date.now() - opened} ms)`);
      const size = await evaluate(`(() => { const c = document.getElementById("canvas"), b = c.getBoundingClientRect();
        return [c.width, c.height, Math.round(b.width * devicePixelRatio), Math.round(b.height * devicePixelRatio)]; })()`);
      check(size[0] === size[2] && size[1] === size[3] && size[0] > 500 * ratio,
        `the canvas has the device pixels of its box at ratio ${ratio}: ${size}`);
    }

    // A changed setting is kept across a reload.
    await evaluate(`(() => { const s = document.getElementById("Speed"); s.value = "9"; s.dispatchEvent(new Event("change")); })()`);
    await evaluate(`(() => { const s = document.getElementById("ClearNever"); s.checked = true; s.dispatchEvent(new Event("change")); })()`);
    await page("Page.reload");
    await until(`document.body && document.body.dataset.running === "1"`, 5000);
    const kept = await evaluate(`[document.getElementById("Speed").value, localStorage.getItem("Speed"),
      document.getElementById("ClearNever").checked, localStorage.getItem("ClearFreq")]`);
    check(JSON.stringify(kept) === JSON.stringify(["9", "9", true, "0"]), `speed 9 and never clear kept across a reload: ${kept}`);

    // Texts the store would not take are put back to their defaults, as the saver does.
    await evaluate(`localStorage.setItem("Speed", "12"); localStorage.setItem("ClearFreq", "65"); localStorage.setItem("Connected", "yes")`);
    await page("Page.reload");
    await until(`document.body && document.body.dataset.running === "1"`, 5000);
    const repaired = await evaluate(`[localStorage.getItem("Speed"), localStorage.getItem("ClearFreq"),
      localStorage.getItem("Connected"), document.getElementById("Speed").value]`);
    check(JSON.stringify(repaired) === JSON.stringify(["5", "60", "1", "5"]), `bad settings repaired: ${repaired}`);

    // Full screen, then a key ends it.
    await evaluate(`document.getElementById("fullscreen").click()`, true);
    const full = await until(`document.fullscreenElement !== null`, 3000);
    check(full, "the button makes the canvas full screen");
    if (full) {
      await page("Input.dispatchKeyEvent", { type: "keyDown", key: "a", code: "KeyA", text: "a" });
      await page("Input.dispatchKeyEvent", { type: "keyUp", key: "a", code: "KeyA" });
      check(await until(`document.fullscreenElement === null`, 3000), "a key ends full screen");
    }
  } catch (e) {
    check(false, `the page's protocol: ${e.message}`);
  }
  if (tab) await tab.close();
  server.close();
  process.exit(failures.length ? 1 : 0);
})();
