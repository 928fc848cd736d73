// The same seed and script give the same `state` answers from the headless program under node
// (build/web/node/pellion, the web build's) as from the desktop's: bench/scripts/compare-state.sh
// with both, byte for byte.
// PELLION_NODE_PROGRAM (default build/web/node/pellion) and PELLION_BINARY (default build/ci/pellion).
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { spawnSync } = require("child_process");

const root = path.resolve(__dirname, "../..");
const nodeProgram = process.env.PELLION_NODE_PROGRAM || path.join(root, "build/web/node/pellion");
const binary = process.env.PELLION_BINARY || path.join(root, "build/ci/pellion");
const missing = [nodeProgram, binary].filter((f) => !fs.existsSync(f));
const skip = missing.length && process.env.PELLION_WEB_REQUIRED !== "1" ? `missing: ${missing.join(", ")}` : false;

test("the same seed and script give the same answers under node and on the desktop", { skip, timeout: 300000 }, () => {
  assert.deepStrictEqual(missing, []);
  const run = spawnSync("bash", [path.join(root, "bench/scripts/compare-state.sh"), binary, nodeProgram],
    { encoding: "utf8" });
  assert.strictEqual(run.status, 0, run.stdout + run.stderr);
  assert.match(run.stdout, /same: +fresh-1/);
});
