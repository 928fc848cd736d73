// Typed text on a phone: a finger taps the options' code field, the page's hidden input takes
// the focus (so a phone would raise its keyboard) without the page scrolling or zooming, what
// the keyboard types (keys, a word put in at once as a prediction would, a deletion) reaches
// the game's field, Enter applies the code, and the input lets go with the field.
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

const missing = [path.join(pageDir, "pellion.wasm"), binary, chromiumPath].filter((f) => !fs.existsSync(f));
let chromium = null;
try { ({ chromium } = require("playwright-core")); } catch (e) { missing.push("playwright-core"); }

// Where the desktop program at the same size has the options button and the code field.
function spots() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-keys-"));
  const out = execFileSync(binary, ["--headless", "--size", `${W}x${H}`, "--data-dir", dir], {
    input: "wait 3\nlocate HUD/OptionsHud/OpenOptions\npress HUD/OptionsHud/OpenOptions\nwait 1\n" +
      "locate HUD/OptionsPanel/Panel/CodeField\nquit\n",
    env: { ...process.env, SDL_VIDEODRIVER: "offscreen" },
  });
  fs.rmSync(dir, { recursive: true, force: true });
  const at = out.toString().split("\n").filter((l) => l.trim()).map((l) => JSON.parse(l))
    .filter((a) => a.x !== undefined);
  // Above the field, on its label: the panel, but not the field.
  return { options: at[0], field: at[1], label: { x: at[1].x, y: at[1].y - 50 } };
}

// Skipped when something is missing, unless PELLION_WEB_REQUIRED=1 (scripts/web test).
const skip = missing.length && process.env.PELLION_WEB_REQUIRED !== "1" ? `missing: ${missing.join(", ")}` : false;
test("typed text through a phone's keyboard", { skip, timeout: 180000 },
  async (t) => {
    const server = await serve(pageDir);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-profile-"));
    const errors = [];
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath, headless: true,
      args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"],
      viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
    });
    try {
      const page = context.pages()[0] || (await context.newPage());
      page.on("pageerror", (e) => errors.push(e.message));
      const frames = async (n) => {
        const start = await page.evaluate(() => Module.pellionStats.frames);
        await page.waitForFunction((s) => Module.pellionStats.frames >= s, start + n, { timeout: 60000 });
      };
      const keyboard = () => page.evaluate(() => {
        const el = document.getElementById("pellion-keyboard");
        return {
          focused: !!el && document.activeElement === el,
          fontSize: el ? parseFloat(getComputedStyle(el).fontSize) : 0,
          scroll: [window.scrollX, window.scrollY],
          zoom: window.visualViewport ? window.visualViewport.scale : 1,
        };
      });
      const matter = () => page.evaluate(() => {
        try {
          const save = JSON.parse(FS.readFile("/save/Pellion/saveData.txt", { encoding: "utf8" }));
          return +save.tags.resources.value.split(",")[0];
        } catch (e) { return -1; }
      });
      const where = spots();
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await page.waitForFunction(() => window.Module && Module.pellionStats &&
        Module.pellionStats.frames > 30, null, { timeout: 60000 });
      await page.waitForTimeout(4000);  // past the splash card

      await t.test("a finger on the field focuses the keyboard's input, nothing scrolls or zooms", async () => {
        await page.touchscreen.tap(where.options.x, where.options.y);
        await frames(40);
        assert.strictEqual((await keyboard()).focused, false, "no field pressed yet");
        await page.touchscreen.tap(where.field.x, where.field.y);
        await frames(5);
        const k = await keyboard();
        assert.strictEqual(k.focused, true);
        assert.ok(k.fontSize >= 16, `font-size ${k.fontSize}px`);
        assert.deepStrictEqual(k.scroll, [0, 0]);
        assert.strictEqual(k.zoom, 1);
      });

      await t.test("what the keyboard types is the field's text; Enter applies it and lets go", async () => {
        const before = await matter();
        await page.keyboard.type("STAR");
        await frames(3);
        await page.keyboard.insertText("DUSX");  // a word at once, as a keyboard's prediction
        await frames(3);
        await page.keyboard.press("Backspace");
        await page.keyboard.type("T");
        await frames(10);
        fs.writeFileSync(path.join(os.tmpdir(), "pellion-keyboard.png"), await page.screenshot());
        assert.strictEqual((await keyboard()).focused, true);
        await page.keyboard.press("Enter");
        await frames(20);
        assert.strictEqual((await keyboard()).focused, false, "the input lets go with the field");
        // Leaving the page saves: the code's Matter is in the save read back.
        await page.reload();
        await page.waitForFunction(() => window.Module && Module.pellionStats &&
          Module.pellionStats.frames > 5, null, { timeout: 60000 });
        const after = await matter();
        assert.ok(after >= before + 1e6, `Matter ${before} -> ${after}: the code was not typed`);
      });

      await t.test("a press elsewhere blurs the input; the mouse types without it", async () => {
        await page.waitForTimeout(3000);
        await page.touchscreen.tap(where.options.x, where.options.y);
        await frames(40);
        await page.touchscreen.tap(where.field.x, where.field.y);
        await frames(5);
        assert.strictEqual((await keyboard()).focused, true);
        await page.touchscreen.tap(where.label.x, where.label.y);
        await frames(5);
        assert.strictEqual((await keyboard()).focused, false);
        // A desktop browser: the keys come from the window as before, no input focused.
        await page.mouse.click(where.field.x, where.field.y);
        await frames(5);
        assert.strictEqual((await keyboard()).focused, false);
        assert.deepStrictEqual(errors, []);
      });
    } finally {
      await context.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });
