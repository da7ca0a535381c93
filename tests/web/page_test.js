// SPDX-License-Identifier: MIT
// The page in headless Chromium, driven through its debugging protocol on a pipe:
// figures on the canvas at device pixels, at pixel ratios 1 and 2; a changed
// setting kept across a reload and a bad one repaired; full screen ended by a key.
//   node page_test.js PAGE_DIR
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const pageDir = path.resolve(process.argv[2]);
if (!fs.existsSync(path.join(pageDir, "orvi.wasm"))) {
  // No page without emscripten; with it, a missing page is a failed build.
  try { execFileSync("sh", ["-c", "command -v emcc"], { stdio: "ignore" }); } catch (e) { process.exit(77); }
  console.log(`FAIL: no page in ${pageDir}`);
  process.exit(1);
}
const chromium = ["chromium", "chromium-browser", "google-chrome"].find((c) => {
  try { execFileSync("sh", ["-c", `command -v ${c}`], { stdio: "ignore" }); return true; } catch (e) { return false; }
});
if (!chromium) { console.log("chromium not installed: skipped"); process.exit(77); }

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".ttf": "font/ttf" };
const server = http.createServer((req, res) => {
  const name = path.normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^\/+/, "");
  const file = path.join(pageDir, name || "index.html");
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orvi-page-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  "--remote-debugging-pipe", "about:blank"];
if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
let browser = null;
const failures = [];
const check = (ok, what) => { console.log(`${ok ? "ok" : "FAIL"}: ${what}`); if (!ok) failures.push(what); };
function finish(status) {
  const done = () => {
    server.close();
    // The browser's helpers may still be writing the profile for a moment.
    try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }); } catch (e) { /* left */ }
    process.exit(status);
  };
  if (!browser || browser.exitCode !== null) { done(); return; }
  browser.on("exit", done);
  browser.kill();
}
setTimeout(() => { console.log("FAIL: the page test did not finish in 60 s"); finish(1); }, 60000).unref();

server.listen(0, "127.0.0.1", async () => {
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  browser = spawn(chromium, args, { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
  const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
  let nextId = 1, pending = new Map(), buffered = "";
  fromBrowser.on("data", (chunk) => {
    buffered += chunk.toString("utf8");
    let end;
    while ((end = buffered.indexOf("\0")) >= 0) {
      const msg = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (msg.id && pending.has(msg.id)) {
        const { resolve, reject } = pending.get(msg.id);
        pending.delete(msg.id);
        msg.error ? reject(new Error(JSON.stringify(msg.error))) : resolve(msg.result);
      }
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

  try {
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const page = (method, params) => send(method, params, sessionId);
    const evaluate = async (expression, userGesture = false) =>
      (await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true, userGesture })).result.value;
    const until = async (expression, ms) => {
      const end = Date.now() + ms;
      for (;;) {
        if (await evaluate(expression)) return true;
        if (Date.now() > end) return false;
        await sleep(50);
      }
    };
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
  finish(failures.length ? 1 : 0);
});
