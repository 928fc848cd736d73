// The page played in headless Chromium (Debian's, driven by playwright-core) at 412x915, a
// phone's portrait screen: no WebGL error, the same picture as the desktop front's of the same
// save, the quick buy tapped, a merge dragged by a finger, a planet dragged into a ring by the
// mouse, the progress kept over a reload and over a browser restart on the same profile; a
// browser without WebGL 2 gets a plain message.
// PELLION_PAGE (default build/web/page) and PELLION_BINARY (default build/ci/pellion).
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { serve } = require("./serve.js");

const root = path.resolve(__dirname, "../..");
const pageDir = process.env.PELLION_PAGE || path.join(root, "build/web/page");
const binary = process.env.PELLION_BINARY || path.join(root, "build/ci/pellion");
const chromiumPath = process.env.PELLION_CHROMIUM || "/usr/bin/chromium";
const W = 412, H = 915;
const savePath = "/save/Pellion/saveData.txt";

const missing = [path.join(pageDir, "pellion.wasm"), binary, chromiumPath].filter((f) => !fs.existsSync(f));
let chromium = null;
try { ({ chromium } = require("playwright-core")); } catch (e) { missing.push("playwright-core"); }

// Protocol lines to the desktop program on a data folder; its JSON answers.
function desktop(dataDir, lines) {
  const out = execFileSync(binary, ["--headless", "--size", `${W}x${H}`, "--data-dir", dataDir],
    { input: lines.join("\n") + "\nquit\n", env: { ...process.env, SDL_VIDEODRIVER: "offscreen" } });
  return out.toString().split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// level,node,orbit entries of a save's planets.
function planets(saveText) {
  const info = JSON.parse(saveText).tags.PlanetInformation.value;
  return info.split(":").filter((e) => e).map((e) => {
    const [level, node, orbit] = e.split(",").map(Number);
    return { level, node, orbit };
  });
}

// The picture's share of pixels that differ clearly, compared in 4x4 blocks (edges and
// subpixel placement aside) from two RGBA buffers of W x H.
function differingShare(a, b) {
  let differ = 0, blocks = 0;
  for (let y = 0; y + 4 <= H; y += 4)
    for (let x = 0; x + 4 <= W; x += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        let sa = 0, sb = 0;
        for (let dy = 0; dy < 4; ++dy)
          for (let dx = 0; dx < 4; ++dx) {
            const i = ((y + dy) * W + x + dx) * 4 + c;
            sa += a[i]; sb += b[i];
          }
        worst = Math.max(worst, Math.abs(sa - sb) / 16);
      }
      ++blocks;
      if (worst > 40) ++differ;
    }
  return differ / blocks;
}

// Skipped when something is missing, unless PELLION_WEB_REQUIRED=1 (scripts/web test) makes
// that a failure.
const skip = missing.length && process.env.PELLION_WEB_REQUIRED !== "1" ? `missing: ${missing.join(", ")}` : false;

test("the page in a phone's browser", { skip, timeout: 240000 },
  async (t) => {
    assert.deepStrictEqual(missing, []);
    const server = await serve(pageDir);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-profile-"));
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-web-"));
    const glErrors = [];
    let context = null, page = null;

    async function open() {
      context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath, headless: true,
        args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
        viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
      });
      page = context.pages()[0] || (await context.newPage());
      page.on("console", (m) => {
        if (/webgl|gl_invalid|gl error|shader|program/i.test(m.text())) glErrors.push(m.text());
      });
      page.on("pageerror", (e) => glErrors.push("page error: " + e.message));
    }
    async function load() {
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.pellionStats &&
        Module.pellionStats.frames > 30, null, { timeout: 60000 });
    }
    async function frames(n) {
      const start = await page.evaluate(() => Module.pellionStats.frames);
      await page.waitForFunction((s) => Module.pellionStats.frames >= s, start + n, { timeout: 60000 });
    }
    async function save() {
      return page.evaluate((p) => {
        try { return FS.readFile(p, { encoding: "utf8" }); } catch (e) { return ""; }
      }, savePath);
    }
    // A finger's drag through the browser's own touch events, in small steps.
    async function touchDrag(from, to) {
      const cdp = await context.newCDPSession(page);
      const point = (p) => [{ x: p.x, y: p.y, id: 7 }];
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
      await frames(3);
      for (let i = 1; i <= 15; ++i) {
        const p = { x: from.x + (to.x - from.x) * i / 15, y: from.y + (to.y - from.y) * i / 15 };
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
        await frames(1);
      }
      await frames(3);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await cdp.detach();
    }
    async function mouseDrag(from, to) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await frames(3);
      for (let i = 1; i <= 15; ++i) {
        await page.mouse.move(from.x + (to.x - from.x) * i / 15, from.y + (to.y - from.y) * i / 15);
        await frames(1);
      }
      await frames(3);
      await page.mouse.up();
    }

    try {
      await open();
      await t.test("it draws the game with no WebGL error", async () => {
        await load();
        const firstVisit = server.bytesSent;
        await page.waitForTimeout(4000);  // past the splash card
        assert.deepStrictEqual(glErrors, []);
        t.diagnostic(`first visit ${(firstVisit / 1e6).toFixed(2)} MB gzipped`);
        assert.ok(firstVisit < 1.2e6, `the first visit downloads ${firstVisit} bytes`);
      });

      const where = desktop(path.join(work, "fresh"), ["wait 3", "locate HUD/QuickBuy"]);
      const quickBuy = where[where.length - 2];
      let saved = [];
      await t.test("the quick buy taps buy planets, and a reload keeps them", async () => {
        for (let i = 0; i < 3; ++i) {
          await page.touchscreen.tap(quickBuy.x, quickBuy.y);
          await frames(20);
        }
        await frames(60);
        // Leaving the page pauses and saves; the reloaded page reads the folder back.
        await page.reload();
        await load();
        saved = planets(await save());
        assert.strictEqual(saved.filter((p) => p.level === 0 && p.orbit < 0).length >= 3, true,
          JSON.stringify(saved));
      });

      const same = path.join(work, "same", "Pellion");
      fs.mkdirSync(same, { recursive: true });
      fs.writeFileSync(path.join(same, "saveData.txt"), await save());
      await t.test("the picture is the desktop's picture of the same save", async () => {
        const shot = path.join(work, "desktop.png");
        // Both some seconds into the game, past the splash and the lesson's fade-in.
        desktop(path.dirname(same), ["wait 8", `screenshot ${shot}`]);
        await page.waitForFunction(() => performance.now() > 9000, null, { timeout: 60000 });
        const browserPng = await page.screenshot();
        const decode = async (png) => page.evaluate(async ({ data, w, h }) => {
          const img = new Image();
          img.src = "data:image/png;base64," + data;
          await img.decode();
          const c = document.createElement("canvas");
          c.width = w; c.height = h;
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          return Array.from(g.getImageData(0, 0, w, h).data);
        }, { data: png.toString("base64"), w: W, h: H });
        const share = differingShare(await decode(browserPng), await decode(fs.readFileSync(shot)));
        fs.writeFileSync(path.join(work, "browser.png"), browserPng);
        t.diagnostic(`${(share * 100).toFixed(2)} % of the picture differs from the desktop's`);
        // Twinkling stars, the orbits' motion and the sun's pulse differ with time alone.
        assert.ok(share < 0.01, `${(share * 100).toFixed(2)} % of the picture differs (${work})`);
      });

          await t.test("a finger drags a planet onto an equal one, the mouse takes it into a ring", async () => {
        const free = saved.filter((p) => p.level === 0 && p.orbit < 0).map((p) => p.node);
        const [a, b] = free;
        const spots = desktop(path.dirname(same), [`locate node:${a}`, `locate node:${b}`,
          "locate orbit:0"]);
        // Where the showcase's button will be: the same merge played on a copy of the save.
        const copy = path.join(work, "merged", "Pellion");
        fs.mkdirSync(copy, { recursive: true });
        fs.copyFileSync(path.join(same, "saveData.txt"), path.join(copy, "saveData.txt"));
        const after = desktop(path.dirname(copy), ["wait 3", `drag node:${a} node:${b}`, "wait 4",
          "locate HUD/PlanetUnlock/Continue"]);
        spots[3] = after[after.length - 2];
        assert.ok(spots[3].ok, JSON.stringify(after));
        await touchDrag(spots[0], spots[1]);
        // The new planet's showcase comes up; its button closes it.
        await page.waitForTimeout(4000);
        await page.touchscreen.tap(spots[3].x, spots[3].y);
        await frames(60);
        await mouseDrag(spots[1], spots[2]);
        await frames(60);
        await page.reload();
        await load();
        const now = planets(await save());
        assert.ok(now.some((p) => p.node === b && p.level === 1 && p.orbit >= 0), JSON.stringify(now));
        assert.ok(!now.some((p) => p.node === a), JSON.stringify(now));
        saved = now;
      });

      await t.test("a browser restart on the same profile keeps the progress", async () => {
        await context.close();
        await open();
        await load();
        assert.deepStrictEqual(planets(await save()), saved);
        assert.deepStrictEqual(glErrors, []);
        // Steady play: frames and wasm work over five seconds, once the start is behind.
        await page.waitForTimeout(3000);
        const a = await page.evaluate(() => ({ ...Module.pellionStats, at: performance.now() }));
        await page.waitForTimeout(5000);
        const b = await page.evaluate(() => ({ ...Module.pellionStats, at: performance.now() }));
        const n = b.frames - a.frames;
        t.diagnostic(`first frame ${a.firstFrameMs.toFixed(0)} ms after the page began; steady ` +
          `${(n * 1000 / (b.at - a.at)).toFixed(1)} frames a second, wasm ` +
          `${((b.workMs - a.workMs) / n).toFixed(2)} ms a frame`);
      });
      await t.test("a browser without WebGL 2 is told so plainly", async () => {
        const bare = await chromium.launch({ executablePath: chromiumPath, headless: true,
          args: ["--disable-gpu", "--disable-webgl", "--disable-software-rasterizer", "--no-sandbox"] });
        try {
          const p = await bare.newPage({ viewport: { width: W, height: H } });
          await p.goto(url);
          await p.waitForFunction(() => /WebGL 2/.test(document.getElementById("message").textContent),
            null, { timeout: 20000 });
        } finally {
          await bare.close();
        }
      });
    } finally {
      if (context) await context.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
