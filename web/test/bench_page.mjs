// How long the page takes to show a long output, in Debian's headless
// Chromium: from the click on Konvert to the second frame after it (by
// then the output is laid out and painted), against the engine's part
// alone; then one key typed into the input of that long text, from its
// keydown to the second frame after the input event. Medians of ROUNDS
// (5 unless given), each on a fresh page (without a seed, so that no
// round shows the output of the one before).
//
// Usage: node bench_page.mjs PAGE.html MAKE-GERMAN-TEXT [ROUNDS]

import { execFileSync } from "node:child_process";
import path from "node:path";
import { pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

const [pagePath, makeText, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 5);
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const texts = [["1 MB prose", ["1"]], ["10 MB prose", ["10"]]];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;

// In the page: the click on Konvert until the second frame after it.
function clickToShown() {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const started = performance.now();
  document.getElementById("konvertButton").click();
  return frame().then(frame).then(() => performance.now() - started);
}

// In the page: the engine's part alone, on the same bytes and settings.
function engineOnly() {
  const started = performance.now();
  const bytes = new TextEncoder().encode(document.getElementById("inputArea").value);
  const result = Module.convert(bytes, { mode: "mit", seed: "7", share: 100, minLength: 4, keep: new Uint8Array(0) });
  const took = performance.now() - started;
  if (result.error) throw new Error(result.error);
  return took;
}

// In the page: resolves with the time from the next keydown in the input to
// the second frame after its input event.
function nextKeyToShown() {
  const area = document.getElementById("inputArea");
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  return new Promise((resolve) => {
    let started = 0;
    area.addEventListener("keydown", () => { started = performance.now(); }, { once: true });
    area.addEventListener("input", () => frame().then(frame).then(() => resolve(performance.now() - started)),
                          { once: true });
  });
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // Chromium starts as root only without its sandbox; a user keeps it.
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--disable-gpu"],
  protocolTimeout: 600000,
});

// One round on a fresh page: the engine alone, Konvert until shown, a key.
async function measure(text) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pageUrl);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  await page.$eval("#inputArea", (area, value) => { area.value = value; }, text);
  const engine = await page.evaluate(engineOnly);
  const shown = await page.evaluate(clickToShown);
  await page.focus("#inputArea");
  const key = page.evaluate(nextKeyToShown);
  await page.keyboard.press("x");
  const typed = await key;
  const message = await page.$eval("#message", (p) => p.textContent);
  await page.close();
  return { engine, shown, typed, message };
}

for (const [name, args] of texts) {
  const text = execFileSync(makeText, args, { maxBuffer: 1 << 30 }).toString("utf8");
  const results = [];
  for (let round = 0; round < rounds; ++round) {
    results.push(await measure(text));
    console.error(`# ${name}, round ${round + 1}: ${JSON.stringify(results.at(-1))}`);
  }
  const figure = (key) => {
    const values = results.map((r) => r[key]);
    return `${median(values).toFixed(0)} ms (${range(values)})`;
  };
  const message = results.find((r) => r.message !== "")?.message;
  console.log(`${name}: shown ${figure("shown")} after the click, engine ${figure("engine")}, ` +
              `a key in the input ${figure("typed")}` + (message ? `; the page says: ${message}` : ""));
}
await browser.close();
