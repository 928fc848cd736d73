// The same seed and script give the same `state` answers from the headless program under node
// (build/web/node/pellion, the web build's) as from the desktop's: the scripts, seeds and saves
// of bench/scripts/compare-state.sh through both. Every answer is the same byte for byte but
// for the screen geometry (`rect`, the tutorial's `centre`): the camera's tangent comes from
// each C library's tanf, and glibc's is one bit off at 30 degrees, so those numbers may differ
// in their last bits (at most 0.001 here); everything the game decides must not.
// PELLION_NODE_PROGRAM (default build/web/node/pellion), PELLION_BINARY (default build/ci/pellion).
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const nodeProgram = process.env.PELLION_NODE_PROGRAM || path.join(root, "build/web/node/pellion");
const binary = process.env.PELLION_BINARY || path.join(root, "build/ci/pellion");
const scripts = path.join(root, "bench/scripts");
const missing = [nodeProgram, binary].filter((f) => !fs.existsSync(f));
const skip = missing.length && process.env.PELLION_WEB_REQUIRED !== "1" ? `missing: ${missing.join(", ")}` : false;
const geometry = new Set(["rect", "centre"]);

// The answers of one run, on a fresh data folder (holding the late-game save for "late").
function answers(program, save, script, seed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pellion-state-"));
  try {
    if (save === "late") {
      fs.mkdirSync(path.join(dir, "Pellion"));
      fs.copyFileSync(path.join(root, "bench/saves/late-game.json"), path.join(dir, "Pellion/saveData.txt"));
    }
    return execFileSync(program, ["--headless", "--data-dir", dir, "--seed", String(seed), "--clock", "1750000000"],
      { input: fs.readFileSync(path.join(scripts, script)), stdio: ["pipe", "pipe", "ignore"] })
      .toString().split("\n");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Where two answers part, or null: equal values, numbers of the screen geometry within 0.001.
function parting(a, b, at, inGeometry) {
  if (typeof a === "number" && typeof b === "number")
    return a === b || (inGeometry && Math.abs(a - b) <= 0.001) ? null : `${at}: ${a} against ${b}`;
  if (a === null || b === null || typeof a !== "object" || typeof b !== "object")
    return a === b ? null : `${at}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
  const keys = Object.keys(a);
  if (Array.isArray(a) !== Array.isArray(b) || keys.join() !== Object.keys(b).join()) return `${at}: keys differ`;
  for (const k of keys) {
    const p = parting(a[k], b[k], `${at}.${k}`, inGeometry || geometry.has(k));
    if (p) return p;
  }
  return null;
}

test("the same seed and script give the same answers under node and on the desktop", { skip, timeout: 300000 }, (t) => {
  assert.deepStrictEqual(missing, []);
  let exact = 0, total = 0;
  for (const seed of [1, 7])
    for (const [save, script] of [["late", "late-hour.txt"], ["fresh", "fresh-play.txt"]]) {
      const desktop = answers(binary, save, script, seed);
      const node = answers(nodeProgram, save, script, seed);
      assert.strictEqual(node.length, desktop.length, `${save} ${seed}: answer count`);
      assert.ok(desktop.length > 5, `${save} ${seed}: ${desktop.length} answers`);
      desktop.forEach((line, i) => {
        ++total;
        if (line === node[i]) return ++exact;
        const p = parting(JSON.parse(line), JSON.parse(node[i]), `${save} seed ${seed} answer ${i + 1}`, false);
        assert.strictEqual(p, null);
      });
    }
  t.diagnostic(`${exact} of ${total} answers byte for byte the same, the rest within the screen geometry's last bits`);
});
