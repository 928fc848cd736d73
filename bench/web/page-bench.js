// The page measured in headless Chromium (Debian's, SwiftShader, 412x915 at DPR 1), served
// gzipped on 127.0.0.1 at a free port. Needs the built page and playwright-core (tests/web).
//   node bench/web/page-bench.js first-frame [RUNS]   cold starts: each phase's time, median
//   node bench/web/page-bench.js frames [SECONDS]     frames a second and wasm work a frame
//   node bench/web/page-bench.js memory [MINUTES]
//       real-time play with scripted touches (quick buy, drags over the grid, a tap on the sky);
//       the wasm heap sampled every 15 s (the page has no faster clock: the debug panel's time
//       scale is for --dev only)
// PELLION_PAGE (build/web/page), PELLION_BINARY (build/ci/pellion, for where things are).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const { serve } = require(path.join(root, "tests/web/serve.js"));
const { chromium } = require(path.join(root, "tests/web/node_modules/playwright-core"));
const pageDir = process.env.PELLION_PAGE || path.join(root, "build/web/page");
const binary = process.env.PELLION_BINARY || path.join(root, "build/ci/pellion");
const W = 412, H = 915;

function load() { return fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" "); }
function median(xs) { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; }

async function browser(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--enable-precise-memory-info"],
    viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
}

async function open(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-bench-"));
  const context = await browser(profile);
  const page = context.pages()[0] || (await context.newPage());
  const messages = [];
  page.on("console", (m) => { if (/webgl|shader|program/i.test(m.text())) messages.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.pellionStats &&
    Module.pellionStats.frames > 2, null, { timeout: 60000 });
  return { context, page, messages, close: async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  } };
}

async function firstFrame(url, runs) {
  const all = [];
  for (let i = 0; i < runs; ++i) {
    const before = load();
    const { page, messages, close } = await open(url);
    await page.waitForTimeout(500);
    const phases = await page.evaluate(() => {
      const out = Object.assign({}, Module.pellionPhases || {});
      for (const e of performance.getEntriesByType("resource")) {
        const name = e.name.split("/").pop();
        if (/\.(wasm|data|js)$/.test(name)) out[name] = e.responseEnd;
      }
      out.firstFrame = Module.pellionStats.firstFrameMs;
      return out;
    });
    await close();
    all.push(phases);
    console.log(`run ${i + 1} (load ${before}): ` +
      Object.entries(phases).sort((a, b) => a[1] - b[1])
        .map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", ") + " ms" +
      (messages.length ? `; WebGL said: ${messages.join(" | ")}` : ""));
  }
  const keys = Object.keys(all[0]).sort((a, b) => all[0][a] - all[0][b]);
  console.log("median: " + keys.map((k) => `${k} ${median(all.map((p) => p[k] || 0)).toFixed(0)}`)
    .join(", ") + ` ms (${runs} cold starts, load now ${load()})`);
}

async function frames(url, seconds) {
  const { page, close } = await open(url);
  await page.waitForTimeout(5000);
  const a = await page.evaluate(() => ({ ...Module.pellionStats, t: performance.now() }));
  await page.waitForTimeout(seconds * 1000);
  const b = await page.evaluate(() => ({ ...Module.pellionStats, t: performance.now() }));
  await close();
  const n = b.frames - a.frames;
  console.log(`${(n / ((b.t - a.t) / 1000)).toFixed(1)} frames a second, ` +
    `${((b.workMs - a.workMs) / n).toFixed(2)} ms wasm work a frame, of which the engine's ` +
    `step ${((b.stepMs - a.stepMs) / n * 1000).toFixed(0)} us, over ${seconds} s ` +
    `(412x915, load ${load()})`);
}

// Where the quick buy and the grid's nodes are, from the desktop program at the same size.
function spots() {
  const lines = ["wait 3", "locate HUD/QuickBuy"];
  for (let n = 0; n < 12; ++n) lines.push(`locate node:${n}`);
  const out = execFileSync(binary, ["--headless", "--size", `${W}x${H}`, "--data-dir",
    fs.mkdtempSync(path.join(os.tmpdir(), "pellion-spots-"))],
  { input: lines.join("\n") + "\nquit\n", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  const answers = out.toString().split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l))
    .filter((a) => a.x !== undefined);
  return { quickBuy: answers[0], nodes: answers.slice(1) };
}

async function memory(url, minutes) {
  const where = spots();
  const { context, page, close } = await open(url);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const sample = () => page.evaluate(() => ({
    t: performance.now(), heap: HEAP8.length,
    used: Module._pellion_web_heap_used ? Module._pellion_web_heap_used() : 0,
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    frames: Module.pellionStats.frames,
  }));
  await page.waitForTimeout(5000);
  const samples = [await sample()];
  console.log(`start: heap ${(samples[0].heap / 1e6).toFixed(1)} MB, in use ${(samples[0].used / 1e6).toFixed(2)} MB, ` +
    `JS ${(samples[0].js / 1e6).toFixed(1)} MB (load ${load()})`);
  const end = Date.now() + minutes * 60000;
  let next = Date.now() + 15000, step = 0;
  while (Date.now() < end) {
    ++step;
    await page.touchscreen.tap(where.quickBuy.x, where.quickBuy.y);
    await page.waitForTimeout(400);
    if (step % 3 === 0 && where.nodes.length > 1) {
      const a = where.nodes[Math.floor(Math.random() * where.nodes.length)];
      const b = where.nodes[Math.floor(Math.random() * where.nodes.length)];
      await touch("touchStart", [{ x: a.x, y: a.y, id: 7 }]);
      for (let i = 1; i <= 8; ++i) {
        await touch("touchMove", [{ x: a.x + (b.x - a.x) * i / 8, y: a.y + (b.y - a.y) * i / 8, id: 7 }]);
        await page.waitForTimeout(30);
      }
      await touch("touchEnd", []);
    }
    if (step % 10 === 0) {
      // A panel a tap opened (a showcase, an offer) closes with a tap on empty sky.
      await page.touchscreen.tap(W / 2, 60);
    }
    if (Date.now() >= next) {
      next += 15000;
      const s = await sample();
      samples.push(s);
      console.log(`${((s.t - samples[0].t) / 60000).toFixed(1)} min: heap ${(s.heap / 1e6).toFixed(1)} MB, ` +
        `in use ${(s.used / 1e6).toFixed(2)} MB, JS ${(s.js / 1e6).toFixed(1)} MB, ${s.frames} frames`);
    }
  }
  const last = await sample();
  samples.push(last);
  await close();
  const first = samples[0], mid = samples[Math.floor(samples.length / 2)];
  const perHour = (a, b, k) => (b[k] - a[k]) / ((b.t - a.t) / 3.6e6) / 1e6;
  console.log(`over ${((last.t - first.t) / 60000).toFixed(1)} min: heap ` +
    `${(first.heap / 1e6).toFixed(1)} -> ${(last.heap / 1e6).toFixed(1)} MB, in use ` +
    `${(first.used / 1e6).toFixed(2)} -> ${(last.used / 1e6).toFixed(2)} MB ` +
    `(second half ${perHour(mid, last, "used").toFixed(2)} MB an hour), JS ` +
    `${(first.js / 1e6).toFixed(1)} -> ${(last.js / 1e6).toFixed(1)} MB; load ${load()}`);
}

(async () => {
  const mode = process.argv[2] || "first-frame";
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    if (mode === "first-frame") await firstFrame(url, +(process.argv[3] || 5));
    else if (mode === "frames") await frames(url, +(process.argv[3] || 10));
    else if (mode === "memory") await memory(url, +(process.argv[3] || 10));
    else throw new Error(`unknown mode ${mode}`);
  } finally {
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
