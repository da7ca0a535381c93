// SPDX-License-Identifier: MIT
// The same seeded run of each figure kind drawn by the page's canvas surface in
// headless Chromium and by orvi-render on the image surface, as the Windows
// surface's are compared (tests/win32/compare_renders.sh): the pen must end at the
// same point, and the pictures may differ only in a few pixels, none of them an
// element missing or moved by more than a pixel.
//   node render_parity.js PAGE_DIR ORVI_RENDER ORVI_PIXEL_DIFF
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { browserForPage, serve, open } = require("./browser.js");

const [pageDir, render, pixelDiff] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = browserForPage(pageDir);
setTimeout(() => { console.log("FAIL: the comparison did not finish in 90 s"); process.exit(1); }, 90000).unref();

const width = 640, height = 360, figures = 12, seed = 7;
// Pens of every width, boxes and rings are the same runs of whole pixels on both
// (a handful of pixels allowed); glyphs are smoothed by each rasteriser in its
// own way, but in the same places.
const limits = (kind) => (kind === 7 ? { goal: 1, moved: 0.05 } : { goal: 0.05, moved: 0.01 });

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "orvi-parity-"));
  const server = await serve(pageDir);
  let tab = null, failed = false;
  try {
    tab = await open(chromium);
    await tab.page("Page.navigate", { url: server.url });
    if (!(await tab.until(`document.body && document.body.dataset.running === "1"`, 10000))) {
      throw new Error("the page did not start");
    }
    for (let kind = 1; kind <= 12; kind++) {
      const drawn = await tab.evaluate(`orviSeededPicture(${width}, ${height}, ${kind}, ${seed}, ${figures})`);
      const canvasPng = path.join(work, `${kind}.canvas.png`), imagePng = path.join(work, `${kind}.image.png`);
      fs.writeFileSync(canvasPng, Buffer.from(drawn.png.replace(/^data:image\/png;base64,/, ""), "base64"));
      const log = execFileSync(render, ["-o", imagePng, "--log", "--kind", String(kind), "--size", `${width}x${height}`,
        "--figures", String(figures), "--seed", String(seed), "--divisor", "1"],
      { env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: work }, stdio: ["ignore", "pipe", "ignore"] }).toString();
      const end = (log.match(/^end (-?\d+) (-?\d+)$/m) || []).slice(1).map(Number);
      if (JSON.stringify(end) !== JSON.stringify(drawn.end)) {
        console.log(`FAIL: kind ${kind}: the pen ends at ${drawn.end} on the canvas, at ${end} on the image`);
        failed = true;
      }
      const [, differ, unmatched, total] = execFileSync(pixelDiff, [imagePng, canvasPng],
        { env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_RUNTIME_DIR: work } }).toString()
        .match(/differ (\d+) unmatched (\d+) of (\d+)/).map(Number);
      const { goal, moved } = limits(kind);
      const d = (100 * differ) / total, u = (100 * unmatched) / total;
      const ok = d <= goal && u <= moved;
      console.log(`${ok ? "ok" : "FAIL"}: kind ${kind}: ${differ} of ${total} pixels, ${d.toFixed(2)} % differ ` +
        `(at most ${goal}), ${unmatched}, ${u.toFixed(3)} %, beyond a pixel (at most ${moved})`);
      failed = failed || !ok;
    }
  } catch (e) {
    console.log(`FAIL: ${e.message}`);
    failed = true;
  }
  if (tab) await tab.close();
  server.close();
  if (process.env.ORVI_KEEP_PARITY) console.log(`pictures kept in ${work}`);
  else fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
})();
