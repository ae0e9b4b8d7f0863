// The page in Debian's headless Chromium, opened from disk: its output
// against the filter's, files in, the worksheet as a PDF, the storm of
// combining marks, texts of 5 and 20 million characters, failures inside
// the page, and pictures at desktop and tablet width.
//
// Usage: node page_test.mjs PAGE.html ZARNOVEL-CLI OUTPUT-DIR

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test, after, before } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

const [pagePath, cliPath, outDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
mkdirSync(outDir, { recursive: true });

// A guard against a hang only; the real timing is a benchmark figure.
const kStormBoundMs = 20000;

let browser;
const requests = [];

before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu"],
  });
});

after(async () => {
  await browser?.close();
});

async function openPage(seed, viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => assert.fail("error in the page: " + error.message));
  await page.goto(seed === undefined ? pageUrl : pageUrl + "?seed=" + seed);
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  return page;
}

async function paste(page, text) {
  await page.$eval("#inputArea", (area, value) => {
    area.value = value;
    area.dispatchEvent(new Event("input"));
  }, text);
}

async function konvert(page, mode) {
  await page.click(mode === "ohne" ? "#withoutExceptions" : "#withExceptions");
  await page.click("#konvertButton");
  return page.$eval("#outputArea", (area) => area.value);
}

// The teacher's settings as the page's controls hold them.
const kDefaultSettings = { share: "100", minLength: "4", keep: "" };

async function setSettings(page, settings) {
  await page.select("#share", settings.share);
  await page.select("#minLength", settings.minLength);
  await page.$eval("#keepWords", (input, value) => {
    input.value = value;
    input.dispatchEvent(new Event("change"));
  }, settings.keep);
}

// The filter's output and its --statistik line for the same text, seed,
// mode and settings.
function filter(text, seed, mode, settings = kDefaultSettings) {
  const args = ["--seed=" + seed, "--statistik", mode === "ohne" ? "--ohne-ausnahmen" : "--mit-ausnahmen",
                "--anteil=" + settings.share, "--mindestlaenge=" + settings.minLength];
  if (settings.keep !== "") args.push("--behalten=" + settings.keep);
  const result = spawnSync(cliPath, args, { input: Buffer.from(text, "utf8"), maxBuffer: 1 << 30 });
  assert.equal(result.status, 0, result.stderr.toString("utf8"));
  return { output: result.stdout.toString("utf8"), status: result.stderr.toString("utf8").trim() };
}

// Writes `bytes` (a Buffer or text) as the file `name` of the output folder
// and returns its path.
function writeTestFile(name, bytes) {
  const file = path.join(outDir, name);
  writeFileSync(file, bytes);
  return file;
}

// The page printed as `name`.pdf, read back as the words of each page
// without the footers' "Seite n von m".
async function printedPages(page, name) {
  const pdf = path.join(outDir, name + ".pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4", preferCSSPageSize: true }));
  return execFileSync("pdftotext", ["-layout", pdf, "-"]).toString("utf8").split("\f");
}
const sheetWords = (s) => s.split(/\s+/).filter((w) => w !== "" && !/^Seite$|^\d+$|^von$/.test(w));

const typographic = readFileSync(path.join(here, "typographic_lines.txt"), "utf8");
// Past two reseeding points of the run, and without a final line break.
const longText = Array(40).fill(typographic).join("").slice(0, -1);

test("the page gives the filter's bytes and counts for the same lines, seed, mode and settings", async () => {
  // Kept words typed with their umlauts and accents decomposed, separated by
  // commas, a semicolon, blanks and a tab, one in quotation marks: they are
  // kept only once put into NFC and trimmed of the marks.
  const decomposedKept = "Lu\u0308denscheidt;Mu\u0308nchen\tBibliothe\u0300que,, \u201ESonnenschein\u201C.";
  const settingsTable = [
    kDefaultSettings,
    { share: "75", minLength: "4", keep: "" },
    { share: "50", minLength: "6", keep: decomposedKept },
    { share: "25", minLength: "10", keep: "Donaudampfschifffahrt" },
    { share: "100", minLength: "5", keep: decomposedKept },
  ];
  for (const seed of ["424242", "18446744073709551615"]) {
    const page = await openPage(seed);
    const shown = await page.evaluate(() => document.body.innerText + document.title +
      [...document.querySelectorAll("input, textarea")].map((e) => e.value).join(" "));
    assert.ok(!shown.includes(seed), "nothing of the seed shows");
    for (const settings of settingsTable) {
      await setSettings(page, settings);
      for (const mode of ["mit", "ohne"]) {
        for (const text of [typographic, longText]) {
          const what = `seed ${seed}, ${mode} Ausnahmen, ${JSON.stringify(settings)}`;
          await paste(page, text);
          const output = await konvert(page, mode);
          const expected = filter(text, seed, mode, settings);
          assert.equal(output, expected.output, what);
          assert.equal(await page.$eval("#statusLine", (p) => p.textContent), expected.status, what);
          if (settings.keep === decomposedKept) {
            for (const word of ["Lüdenscheidt", "München", "Bibliothèque", "Sonnenschein"]) {
              assert.ok(output.includes(word), `${word} kept, ${what}`);
            }
          }
        }
      }
    }
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

test("Ctrl+Enter converts, and without a seed every Konvert gives a new variant", async () => {
  const page = await openPage(undefined);
  await paste(page, "Donaudampfschifffahrtsgesellschaftskapitän erzählt Geschichten");
  await page.focus("#inputArea");
  const outputs = new Set();
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    outputs.add(await page.$eval("#outputArea", (area) => area.value));
  }
  assert.ok(outputs.size > 1, [...outputs].join(" | "));
  await page.close();
});

// The controls are made from the engine's description of its settings.
test("the settings' labels, tooltips and choices come from the engine", async () => {
  const page = await openPage("3");
  const shown = await page.evaluate(() => {
    const labelOf = (id) => document.querySelector('label[for="' + id + '"]').textContent;
    const choices = (id) => [...document.getElementById(id).options].map((o) => o.value + "=" + o.text);
    const radio = (id) => document.getElementById(id);
    return {
      labels: ["share", "minLength", "keepWords"].map(labelOf),
      share: choices("share"),
      minLength: choices("minLength"),
      modes: ["withExceptions", "withoutExceptions"].map(
        (id) => radio(id).value + "=" + radio(id).nextElementSibling.textContent + "," + radio(id).checked),
      tooltips: ["share", "minLength", "keepWords"].map((id) => document.getElementById(id).title !== ""),
    };
  });
  assert.deepEqual(shown, {
    labels: ["Anteil", "Mindestlänge", "Wörter behalten:"],
    share: ["100=100 %", "75=75 %", "50=50 %", "25=25 %"],
    minLength: ["4=4", "5=5", "6=6", "7=7", "8=8", "9=9", "10=10"],
    modes: ["mit-ausnahmen=mit Ausnahmen,true", "ohne-ausnahmen=ohne Ausnahmen,false"],
    tooltips: [true, true, true],
  });
  await page.close();
});

// After Konvert the output follows every change of a setting, as if Konvert
// were pressed again; with no output there is nothing to follow.
test("changing a setting after Konvert converts again with it", async () => {
  const page = await openPage("4");
  await paste(page, typographic);
  await konvert(page, "mit");
  const settings = { share: "25", minLength: "6", keep: "Mu\u0308nchen" };
  await setSettings(page, settings);
  assert.equal(await page.$eval("#outputArea", (area) => area.value), filter(typographic, "4", "mit", settings).output);
  await page.click("#withoutExceptions");
  assert.equal(await page.$eval("#outputArea", (area) => area.value), filter(typographic, "4", "ohne", settings).output);
  await page.click("#clearOutputButton");
  await page.select("#share", "100");
  assert.equal(await page.$eval("#outputArea", (area) => area.value), "");
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

// The mode starts as "mit Ausnahmen" at every visit, as in the window.
test("the settings survive a reload and apply after it, the mode does not", async () => {
  const page = await openPage("4");
  const settings = { share: "50", minLength: "7", keep: "Mu\u0308nchen, Ångström" };
  await setSettings(page, settings);
  await page.click("#withoutExceptions");
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  assert.equal(await page.$eval("#withExceptions", (radio) => radio.checked), true);
  assert.deepEqual(await page.evaluate(() => ({
    share: document.getElementById("share").value,
    minLength: document.getElementById("minLength").value,
    keep: document.getElementById("keepWords").value,
  })), settings);
  await paste(page, typographic);
  await page.click("#konvertButton");
  assert.equal(await page.$eval("#outputArea", (area) => area.value), filter(typographic, "4", "mit", settings).output);
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("a setting the engine does not take is refused with a message, and the output stays", async () => {
  const page = await openPage("6");
  const cases = [
    { settings: { anteil: "60" }, message: "ungültiger Anteil „60“ (erlaubt: 100, 75, 50 oder 25)" },
    { settings: { anteil: "0" }, message: "ungültiger Anteil „0“ (erlaubt: 100, 75, 50 oder 25)" },
    { settings: { mindestlaenge: "3" }, message: "ungültige Mindestlänge „3“ (erlaubt: 4 bis 10)" },
    { settings: { mindestlaenge: "11" }, message: "ungültige Mindestlänge „11“ (erlaubt: 4 bis 10)" },
    { settings: { art: "ohne" }, message: "ungültige Art „ohne“ (erlaubt: mit-ausnahmen oder ohne-ausnahmen)" },
    { settings: { behalten: [0x57, 0xc3] }, message: "ungültiges UTF-8 in den Wörtern zum Behalten" },
  ];
  for (const c of cases) {
    const result = await page.evaluate((c) => {
      const settings = Object.fromEntries(Object.entries(c.settings).map(
        ([name, value]) => [name, typeof value === "string" ? value : new Uint8Array(value)]));
      return Module.convert(new TextEncoder().encode("Beispiel\n"), { settings });
    }, c);
    assert.deepEqual(result, { error: c.message }, JSON.stringify(c));
  }
  // Through the page: a choice the controls do not offer, as a script could add one.
  await paste(page, "Ein Beispiel mit einigen längeren Wörtern");
  const before = await konvert(page, "mit");
  const status = await page.$eval("#statusLine", (p) => p.textContent);
  await page.$eval("#minLength", (select) => select.add(new Option("12", "12", true, true)));
  await page.click("#konvertButton");
  assert.equal(await page.$eval("#outputArea", (area) => area.value), before);
  assert.equal(await page.$eval("#statusLine", (p) => p.textContent), status, "the counts of that output stay");
  assert.equal(await page.$eval("#inputArea", (area) => area.value), "Ein Beispiel mit einigen längeren Wörtern");
  assert.equal(await page.$eval("#message", (p) => p.textContent), "ungültige Mindestlänge „12“ (erlaubt: 4 bis 10)");
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("files open as UTF-8, UTF-16, Windows-1252 or a mix, and bad ones leave the input as it was", async () => {
  const page = await openPage("1");
  // The reader's files (text/text_bytes_test.cc), through the page. UTF-16
  // after its byte-order mark: the mark is no text, and the NUL bytes of
  // its ASCII are none of a binary file.
  const utf16le = (text) => Buffer.from("\ufeff" + text, "utf16le");
  const utf16be = (text) => utf16le(text).swap16();
  const notText = "kein Text (weder UTF-8 noch UTF-16 noch Windows-1252), die Datei wird nicht geöffnet";
  const cases = [
    { file: writeTestFile("utf8.txt", Buffer.from("Grüße aus Köln\r\nzweite Zeile\n", "utf8")),
      input: "Grüße aus Köln\nzweite Zeile\n", message: "" },
    { file: writeTestFile("utf16le.txt", utf16le("Grüße aus Köln 🙂\r\nzweite Zeile\rdritte\n")),
      input: "Grüße aus Köln 🙂\nzweite Zeile\ndritte\n", message: "" },
    { file: writeTestFile("utf16be.txt", utf16be("Grüße aus Köln 🙂\r\nzweite Zeile\n")),
      input: "Grüße aus Köln 🙂\nzweite Zeile\n", message: "" },
    { file: writeTestFile("halb.txt", Buffer.concat([utf16be("Wort "), Buffer.from([0xd8, 0x3d, 0, 0x61])])),
      input: null, message: "halb.txt: " + notText },  // half of a surrogate pair
    { file: writeTestFile("null16.txt", utf16le("Wort\0Wort")), input: null, message: "null16.txt: " + notText },
    { file: writeTestFile("ohne-marke.txt", Buffer.from("Gäste", "utf16le")), input: null,
      message: "ohne-marke.txt: UTF-16LE ohne Byte-Order-Mark, die Datei wird nicht geöffnet " +
               "(umwandeln mit: iconv -f UTF-16LE -t UTF-8 DATEI > NEU)" },
    { file: writeTestFile("utf32.txt", Buffer.from([0xff, 0xfe, 0, 0, 0x47, 0, 0, 0])), input: null,
      message: "utf32.txt: UTF-32, die Datei wird nicht geöffnet (umwandeln mit: iconv -f UTF-32 -t UTF-8 DATEI > NEU)" },
    { file: writeTestFile("ansi.txt", Buffer.from("Erste Zeile\nGr\xfc\xdfe aus K\xf6ln \x80\n", "latin1")),
      input: "Erste Zeile\nGrüße aus Köln €\n",
      message: "ansi.txt: Zeile 2, Byte-Offset 14: ungültiges UTF-8 – gelesen als Windows-1252" },
    // A letter pasted from an older file into a UTF-8 one: only its byte is
    // read as Windows-1252. Lines end at CR too, as the filter counts them.
    { file: writeTestFile("gemischt.txt", Buffer.concat([Buffer.from("Große\rGrüße\r\nK", "utf8"), Buffer.from([0xe4]),
                                                Buffer.from("se aus Köln\n", "utf8")])),
      input: "Große\nGrüße\nKäse aus Köln\n",
      message: "gemischt.txt: Zeile 3, Byte-Offset 17: ungültiges UTF-8 – gelesen als UTF-8, 1 Byte als Windows-1252" },
    { file: writeTestFile("bild.png", Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13])),
      input: null, message: "bild.png: " + notText },
    // 20 MB are 20,000,000 bytes.
    { file: writeTestFile("gross.txt", Buffer.alloc(20 * 1000 * 1000 + 1, "a")),
      input: null, message: "gross.txt: größer als 20 MB (20.000.000 Bytes); so große Dateien wandelt das " +
                            "Programm zarnovel-cli um, zum Beispiel: zarnovel-cli DATEI > NEU.txt" },
  ];
  for (const c of cases) {
    const typed = "Getippter Text, der bleiben muss";
    await paste(page, typed);
    const chooser = await page.$("#fileInput");
    await chooser.uploadFile(c.file);
    await page.waitForFunction((typed) => document.getElementById("inputArea").value !== typed ||
                                          document.getElementById("message").textContent !== "", {}, typed);
    const input = await page.$eval("#inputArea", (area) => area.value);
    const message = await page.$eval("#message", (p) => p.firstChild ? p.firstChild.textContent.trim() : "");
    assert.equal(input, c.input ?? typed, path.basename(c.file));
    assert.equal(message, c.message, path.basename(c.file));
    if (c.input !== null) {
      // The typed text comes back with one button.
      await page.click("#message button");
      assert.equal(await page.$eval("#inputArea", (area) => area.value), typed);
    }
  }
  await page.close();
});

test("the worksheet prints the title, the scrambled text and the original after „Lösung“", async () => {
  const page = await openPage("3");
  const text = "Die Sonne scheint über dem Wasser.\nKinder spielen fröhlich am Strand.\n";
  await paste(page, text);
  const output = await konvert(page, "mit");
  await page.$eval("#sheetTitle", (input) => {
    input.value = "Lesetext";
    input.dispatchEvent(new Event("input"));
  });
  const pages = await printedPages(page, "arbeitsblatt");
  assert.deepEqual(sheetWords(pages[0]), ["Lesetext", ...sheetWords(output)]);
  assert.deepEqual(sheetWords(pages[1]), ["Lösung", ...sheetWords(text)]);
  assert.match(pages[0], /Seite 1 von 2/);
  await page.close();
});

test("sheet, title and saved name stay those of the text converted when another file is opened", async () => {
  const page = await openPage("3");
  const first = "Die Sonne scheint über dem Wasser.\n";
  const chooser = await page.$("#fileInput");
  await chooser.uploadFile(writeTestFile("erster.txt", first));
  await page.waitForFunction((first) => document.getElementById("inputArea").value === first, {}, first);
  const output = await konvert(page, "mit");
  await chooser.uploadFile(writeTestFile("zweiter.txt", "Ganz andere Wörter stehen hier.\n"));
  await page.waitForFunction(() => document.getElementById("inputArea").value.startsWith("Ganz"));
  const names = await page.evaluate(() => {
    const saved = [];
    HTMLAnchorElement.prototype.click = function () { saved.push(this.download); };
    document.getElementById("saveButton").click();
    return { title: document.getElementById("sheetTitle").value, saved };
  });
  assert.deepEqual(names, { title: "erster", saved: ["erster-vertauscht.txt"] });
  const pages = await printedPages(page, "erster");
  assert.deepEqual(sheetWords(pages[0]), ["erster", ...sheetWords(output)]);
  assert.deepEqual(sheetWords(pages[1]), ["Lösung", ...sheetWords(first)]);
  await page.close();
});

// The engine's part of Konvert, in the page: a text area of the browser
// lays out one letter with 320,000 marks in quadratic time itself, so the
// text goes to the page's engine directly here.
test("a storm of 160,000 pairs of combining marks converts as the filter does", async () => {
  const page = await openPage("5");
  const storm = "Wort" + "\u0301\u0316".repeat(160000) + " danach\n";
  const [took, output] = await page.evaluate((storm) => {
    const started = performance.now();
    const result = Module.convert(new TextEncoder().encode(storm), { seed: "5" });
    return [performance.now() - started, result.text];
  }, storm);
  assert.ok(took < kStormBoundMs, `${took} ms`);
  assert.equal(output, filter(storm, "5", "mit").output);
  console.log(`# storm: ${took.toFixed(0)} ms in the page's engine`);
  await page.close();
});

test("no request leaves the page; pictures at desktop and tablet width", async () => {
  for (const [name, viewport] of [["desktop", { width: 1280, height: 900 }],
                                  ["tablet", { width: 820, height: 1180 }]]) {
    const page = await openPage("2", viewport);
    await setSettings(page, { share: "100", minLength: "5", keep: "Müller, Lüdenscheidt" });
    await paste(page, typographic.split("\n").slice(0, 6).join("\n"));
    await konvert(page, "mit");
    await page.evaluate(() => localStorage.clear());
    const paint = await page.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime);
    console.log(`# ${name}: first contentful paint ${paint?.toFixed(0)} ms`);
    await page.screenshot({ path: path.join(outDir, `web-${name}.png`), fullPage: true });
    await page.close();
  }
  const elsewhere = requests.filter((url) => !url.startsWith("file://") && !url.startsWith("data:"));
  assert.deepEqual(elsewhere, []);
});

test("converting 1 MB (a timing figure, not a check)", async () => {
  const page = await openPage("9");
  let text = "";
  while (text.length < 1 << 20) text += typographic;
  await paste(page, text);
  const took = await page.evaluate(() => {
    const started = performance.now();
    document.getElementById("konvertButton").click();
    return performance.now() - started;
  });
  console.log(`# 1 MB: ${took.toFixed(0)} ms in the page`);
  await page.close();
});

// The sheet as the browser's print fills it, and the output view's text as
// Ctrl+A and Ctrl+C copy it, each compared in the page with `output` and
// `original`.
async function sheetAndCopy(page, output, original) {
  const sheet = await page.evaluate((output, original) => {
    const lines = (id) => [...document.getElementById(id).children]
      .map((p) => p.textContent === "\u00a0" ? "" : p.textContent).join("\n");
    window.dispatchEvent(new Event("beforeprint"));
    const sheet = { text: lines("worksheetText") === output, solution: lines("worksheetSolution") === original };
    window.dispatchEvent(new Event("afterprint"));
    sheet.emptiedAfter = document.getElementById("worksheetText").childElementCount === 0;
    document.addEventListener("copy", (e) => { window.copiedWhole = e.clipboardData.getData("text/plain") === output; },
                              { once: true });
    return sheet;
  }, output, original);
  await page.focus("#outputArea");
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.press("c");
  await page.keyboard.up("Control");
  return { ...sheet, copied: await page.evaluate(() => window.copiedWhole) };
}

// 5 Mi characters are 139,935 short lines: each once an argument of one
// call that filled the sheet, which threw.
test("5 and 20 million characters convert as the filter does, and sheet and copy hold the whole output", async () => {
  const page = await openPage("11");
  for (const megabytes of [5, 20]) {
    const text = typographic.repeat(Math.ceil(megabytes * 2 ** 20 / typographic.length));
    await paste(page, text);
    await page.click("#konvertButton");
    const expected = filter(text, "11", "mit");
    assert.deepEqual(await page.$eval("#message", (p) => p.textContent), "", `${megabytes} MB`);
    assert.deepEqual(await sheetAndCopy(page, expected.output, text),
                     { text: true, solution: true, emptiedAfter: true, copied: true }, `${megabytes} MB`);
    assert.ok(await page.$eval("#outputArea", (view, output) => view.value === output, expected.output));
  }
  await page.close();
});

test("a selection across pieces of a long output copies exactly its text", async () => {
  const page = await openPage("12");
  let text = "";
  while (text.length < 40000) text += typographic;
  await paste(page, text);
  const output = await konvert(page, "mit");
  const copied = await page.evaluate(() => {
    const pieces = document.getElementById("outputArea").shadowRoot.children;
    const starts = [0];
    for (const piece of pieces) starts.push(starts.at(-1) + piece.textContent.length);
    document.getSelection().setBaseAndExtent(pieces[0].firstChild, 5, pieces[2].firstChild, 7);
    let copied = null;
    const take = (e) => { copied = e.clipboardData.getData("text/plain"); };
    document.addEventListener("copy", take);
    document.execCommand("copy");
    return { pieces: pieces.length, copied, from: 5, to: starts[2] + 7 };
  });
  assert.ok(copied.pieces >= 3, `${copied.pieces} pieces`);
  assert.equal(copied.copied, output.slice(copied.from, copied.to));
  await page.close();
});

// Each row makes one step fail inside the page; the page says so in German
// and neither output nor sheet holds another text than the one shown.
test("a failure while converting, showing or printing is said on the page, and nothing mismatched is printed", async () => {
  const cases = [
    { what: "converting", breakIt: () => { Module.convert = () => { throw new RangeError("Invalid array length"); }; },
      message: "Konvert ging nicht, die Ausgabe bleibt, wie sie war (der Browser meldet: „Invalid array length“).",
      outputStays: true },
    { what: "the engine aborted", breakIt: () => { Module.convert = () => { throw new WebAssembly.RuntimeError("Aborted(OOM)"); }; },
      message: "Konvert ging nicht, die Ausgabe bleibt, wie sie war (der Browser meldet: „Aborted(OOM)“). Bitte die Seite neu laden.",
      outputStays: true },
    { what: "showing", breakIt: () => {
        const create = Document.prototype.createElement;
        Document.prototype.createElement = function (name) {
          if (name === "div") throw new RangeError("out of memory");
          return create.call(this, name);
        };
      },
      message: "Die Ausgabe ließ sich nicht anzeigen (der Browser meldet: „out of memory“).", outputStays: false },
  ];
  const first = "Die Sonne scheint über dem Wasser.\n";
  for (const c of cases) {
    const page = await openPage("13");
    await paste(page, first);
    const before = await konvert(page, "mit");
    await paste(page, "Ganz andere Wörter stehen hier.\n");
    await page.evaluate(c.breakIt);
    await page.click("#konvertButton");
    assert.equal(await page.$eval("#message", (p) => p.textContent), c.message, c.what);
    assert.equal(await page.$eval("#outputArea", (view) => view.value), c.outputStays ? before : "", c.what);
    const pages = await printedPages(page, "fehler-" + c.what.replace(/ /g, "-"));
    assert.deepEqual(sheetWords(pages[0]), c.outputStays ? sheetWords(before) : ["Erst", "Konvert", "drücken,", "dann", "drucken."],
                     c.what);
    if (c.outputStays) assert.deepEqual(sheetWords(pages[1]), ["Lösung", ...sheetWords(first)], c.what);
    await page.close();
  }
  // The sheet cannot be built: the button does not print, and the browser's
  // own print gives the notice instead of another text.
  const page = await openPage("13");
  await paste(page, first);
  await konvert(page, "mit");
  const printed = await page.evaluate(() => {
    let calls = 0;
    window.print = () => { ++calls; };
    const create = Document.prototype.createElement;
    Document.prototype.createElement = function (name) {
      if (name === "p") throw new RangeError("Maximum call stack size exceeded");
      return create.call(this, name);
    };
    document.getElementById("printButton").click();
    return calls;
  });
  assert.equal(printed, 0);
  assert.equal(await page.$eval("#message", (p) => p.textContent),
               "Das Arbeitsblatt ließ sich nicht erstellen (der Browser meldet: „Maximum call stack size exceeded“).");
  const pages = await printedPages(page, "fehler-blatt");
  assert.deepEqual(sheetWords(pages.join(" ")), ["Erst", "Konvert", "drücken,", "dann", "drucken."]);
  await page.close();
});
