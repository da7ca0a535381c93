// SPDX-License-Identifier: MIT
// The page's CPU at a speed: headless Chromium draws it for SECONDS, and the
// renderer's CPU time over that span (from /proc) is printed as a share of a core.
//   node web_cpu.js PAGE_DIR SPEED SECONDS WIDTH HEIGHT
"use strict";
const fs = require("fs");
const path = require("path");
const { findChromium, serve, open } = require("../tests/web/browser.js");

const [dir, speed, seconds, width, height] = process.argv.slice(2);
const ticks = 100;  // USER_HZ on Linux
function cpuOf(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) / ticks;
}
function parentOf(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
}
// The renderer processes of this browser (descendants of root), not of another.
function renderers(root) {
  const found = [];
  for (const p of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(p)) continue;
    try {
      if (!fs.readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--type=renderer")) continue;
      let q = Number(p);
      while (q > 1 && q !== root) q = parentOf(q);
      if (q === root) found.push(Number(p));
    } catch (e) { /* gone */ }
  }
  return found;
}

(async () => {
  const chromium = findChromium();
  if (!chromium) { console.error("chromium not installed"); process.exit(77); }
  const server = await serve(path.resolve(dir));
  const tab = await open(chromium);
  await tab.page("Emulation.setDeviceMetricsOverride", { width: Number(width), height: Number(height), deviceScaleFactor: 1, mobile: false });
  await tab.page("Page.navigate", { url: server.url });
  await tab.until(`document.body && document.body.dataset.running === "1"`, 5000);
  await tab.evaluate(`localStorage.setItem("Speed", "${speed}")`);
  await tab.page("Page.reload");
  await tab.until(`document.body && document.body.dataset.running === "1"`, 5000);
  const size = await tab.evaluate(`[canvas.width, canvas.height]`);
  const pids = renderers(tab.pid);
  const before = pids.reduce((s, p) => s + cpuOf(p), 0);
  const start = Date.now();
  await tab.sleep(Number(seconds) * 1000);
  const used = pids.reduce((s, p) => s + cpuOf(p), 0) - before;
  const wall = (Date.now() - start) / 1000;
  console.log(`page ${size[0]}x${size[1]} speed ${speed}: ${used.toFixed(2)} s CPU in ${wall.toFixed(1)} s (${(100 * used / wall).toFixed(2)}% of a core, ${pids.length} renderer)`);
  await tab.close();
  server.close();
  process.exit(0);
})();
