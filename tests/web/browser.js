// SPDX-License-Identifier: MIT
// Headless Chromium on a fresh profile, driven through its debugging protocol on a
// pipe, and a small server of one folder on the loopback address: for the page's
// tests and its CPU figure.
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

function findChromium() {
  return ["chromium", "chromium-browser", "google-chrome"].find((c) => {
    try { execFileSync("sh", ["-c", `command -v ${c}`], { stdio: "ignore" }); return true; } catch (e) { return false; }
  });
}

// The browser to test the built page in, ending the test as skipped (77) when there
// is no browser, or no page and no emscripten to build it, and as failed when
// emscripten is there but the page is not.
function browserForPage(pageDir) {
  const chromium = findChromium();
  if (!chromium) { console.log("chromium not installed: skipped"); process.exit(77); }
  if (!fs.existsSync(path.join(pageDir, "orvi.wasm"))) {
    try { execFileSync("sh", ["-c", "command -v emcc"], { stdio: "ignore" }); } catch (e) { process.exit(77); }
    console.log(`FAIL: no page in ${pageDir}`);
    process.exit(1);
  }
  return chromium;
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".ttf": "font/ttf" };

// Serves dir on 127.0.0.1 at a free port; resolves to { url, close }.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^\/+/, "");
    const file = path.join(root, name || "index.html");
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    close: () => server.close(),
  })));
}

// Starts the browser with one blank tab; resolves to the tab's protocol calls.
async function open(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "orvi-page-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--remote-debugging-pipe", "about:blank"];
  // Root has no sandbox to give the renderers.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const browser = spawn(chromium, args, { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
  const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
  let nextId = 1, buffered = "";
  const pending = new Map();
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
  const close = () => new Promise((resolve) => {
    const done = () => {
      // The browser's helpers may still be writing the profile for a moment.
      try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 }); } catch (e) { /* left */ }
      resolve();
    };
    if (browser.exitCode !== null) { done(); return; }
    browser.on("exit", done);
    browser.kill();
  });
  await page("Page.enable");
  await page("Runtime.enable");
  return { page, evaluate, until, sleep, close, pid: browser.pid };
}

module.exports = { findChromium, browserForPage, serve, open };
