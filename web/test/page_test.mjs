// The page in Debian's headless Chromium, opened from disk: its output
// against the filter's, files in, the worksheet as a PDF against the
// window's, the storm of combining marks, texts of 5 and 20 million
// characters, failures inside the page, and pictures at desktop and tablet
// width.
//
// Usage: node page_test.mjs PAGE.html ZARNOVEL-CLI OUTPUT-DIR [ZARNOVEL]

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { test, after, before } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

const [pagePath, cliPath, outDir, windowPath] = process.argv.slice(2);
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
    // Chromium starts as root only without its sandbox; a user keeps it.
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--disable-gpu"],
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

// The worksheet made through the page's dialog with `choices` (the
// dialog's fields by id, a checkbox's value true or false), printed as
// `name`.pdf; returns the PDF's path and how long making the sheet took.
async function printSheet(page, name, choices = {}) {
  await page.evaluate(() => { window.print = () => { document.documentElement.dataset.printed = "1"; }; });
  await page.click("#printButton");
  await page.evaluate((choices) => {
    for (const [id, value] of Object.entries(choices)) {
      const field = document.getElementById(id);
      if (field.type === "checkbox") field.checked = value; else field.value = String(value);
      field.dispatchEvent(new Event("change"));
    }
  }, choices);
  const started = Date.now();
  await page.click("#sheetPrintButton");
  await page.waitForFunction(() => document.documentElement.dataset.printed === "1");
  const took = Date.now() - started;
  await page.evaluate(() => { delete document.documentElement.dataset.printed; });
  const pdf = path.join(outDir, name + ".pdf");
  writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
  return { pdf, took };
}

// The sections of a worksheet's PDF, each from a page whose footer says
// "Seite 1" to the last before the next such page: its footer's label, its
// seed, its number of pages and its words (without the footers and the
// name line's blanks). Checks that every footer counts its section's pages.
function pdfSections(pdf) {
  const sections = [];
  const pages = execFileSync("pdftotext", ["-raw", pdf, "-"]).toString("utf8").split("\f").slice(0, -1);
  pages.forEach((text, i) => {
    const footer = text.match(/(Lösung, Seite|Seite) (\d+) von (\d+)/);
    assert.ok(footer, `${pdf}, page ${i + 1} has a footer`);
    const seed = text.match(/Startwert (\d+)/);
    const [, label, number, of] = footer;
    if (number === "1") sections.push({ label, seed: seed ? seed[1] : null, pages: Number(of), counted: 0, words: [] });
    const section = sections.at(-1);
    assert.equal(Number(number), ++section.counted, `${pdf}, page ${i + 1}: ${footer[0]}`);
    section.words.push(...text.replace(footer[0], "").replace(/Startwert \d+/, "")
                                  .split(/\s+/).filter((w) => w !== "" && !/^_+$/.test(w)));
  });
  for (const section of sections) assert.equal(section.counted, section.pages, `${pdf}: ${section.label}`);
  return sections;
}

const sheetWords = (text) => text.split(/\s+/).filter((w) => w !== "");

// The fonts of a PDF, each "name type, embedded: yes|no", the name without
// its subset's prefix.
function pdfFonts(pdf) {
  return execFileSync("pdffonts", [pdf]).toString("utf8").trim().split("\n").slice(2).map((row) => {
    const [, name, type, embedded] = row.match(/^(\S+)\s+(.+?)\s{2,}\S+\s+(yes|no)/);
    return `${name.replace(/^[A-Z]{6}\+/, "")} ${type}, embedded: ${embedded}`;
  });
}

// The window's worksheet of `text` made by `zarnovel --arbeitsblatt`.
function windowSheet(name, text, args) {
  const textFile = writeTestFile(name + ".txt", text);
  const pdf = path.join(outDir, name + "-fenster.pdf");
  const env = { ...process.env, XDG_RUNTIME_DIR: outDir };
  delete env.DISPLAY;
  const started = Date.now();
  const result = spawnSync(windowPath, ["--arbeitsblatt=" + pdf, ...args, textFile], { env });
  const took = Date.now() - started;
  assert.equal(result.status, 0, result.stderr.toString("utf8"));
  return { pdf, took };
}

const typographic = readFileSync(path.join(here, "typographic_lines.txt"), "utf8");
// One page of prose, as a teacher would print it.
const onePage = readFileSync(path.join(here, "anleitung.txt"), "utf8");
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

// Each case: the dialog's choices, the same as options of `zarnovel
// --arbeitsblatt`, and the teacher's settings beside Konvert. (Wider
// spacing is left out: pdftotext cuts the window's widely spaced words.)
const kSheetCases = [
  { name: "lesetext", choices: {}, args: [] },
  { name: "stufen", choices: { sheetLevels: 4, sheetFont: "andika" }, args: ["--stufen=4", "--schrift=andika"],
    settings: { share: "100", minLength: "5", keep: "Orbelkamp, Konvert" } },
  { name: "klassensatz", choices: { sheetVariants: 3, sheetFont: "sans", sheetSolution: "fett" },
    args: ["--varianten=3", "--schrift=sans", "--loesung=fett"] },
  { name: "abschreiben",
    choices: { sheetExercise: "abschreiben", sheetFont: "opendyslexic", sheetSize: 24, sheetSpacing: "2" },
    args: ["--uebung=abschreiben", "--schrift=opendyslexic", "--schriftgroesse=24", "--zeilenabstand=2"] },
  { name: "lesetempo", choices: { sheetExercise: "lesetempo", sheetNameLine: false, sheetLevels: 2, sheetSize: 20 },
    args: ["--uebung=lesetempo", "--ohne-kopfzeile", "--stufen=2", "--schriftgroesse=20"] },
];
// The fonts of the page's PDF, regular and bold, for each choice; Chromium
// writes a font of PostScript outlines (OpenDyslexic's) as glyph drawings
// without a name.
const kPageFonts = {
  serif: ["LiberationSerif CID TrueType, embedded: yes", "LiberationSerif-Bold CID TrueType, embedded: yes"],
  sans: ["LiberationSans CID TrueType, embedded: yes", "LiberationSans-Bold CID TrueType, embedded: yes"],
  andika: ["Andika CID TrueType, embedded: yes", "Andika-Bold CID TrueType, embedded: yes"],
  opendyslexic: ["[none] Type 3, embedded: yes", "[none] Type 3, embedded: yes"],
};

test("the page's worksheet has the window's sections and words for the same text, settings and seed",
     { skip: !windowPath && "the window is not built" }, async () => {
  const seed = "2027";
  for (const c of kSheetCases) {
    const page = await openPage(seed);
    const settings = c.settings ?? kDefaultSettings;
    await setSettings(page, settings);
    await paste(page, onePage);
    await konvert(page, "mit");
    const choices = { sheetTitle: "Probe", ...c.choices };
    const { pdf } = await printSheet(page, c.name, choices);
    const conversion = ["--anteil=" + settings.share, "--mindestlaenge=" + settings.minLength];
    if (settings.keep !== "") conversion.push("--behalten=" + settings.keep);
    const window = windowSheet(c.name, onePage, ["--seed=" + seed, "--titel=Probe", ...conversion, ...c.args]);
    const words = (sections) => sections.map(({ label, seed, words }) => ({ label, seed, words }));
    assert.deepEqual(words(pdfSections(pdf)), words(pdfSections(window.pdf)), c.name);
    assert.deepEqual(pdfFonts(pdf), kPageFonts[c.choices.sheetFont ?? "serif"], c.name);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
});

// Chromium counts no pages of a named page, so the page breaks each section
// where it measured it; a page's footer that says "von n" is then true.
test("every footer counts the pages of its section, whatever the look", async () => {
  const page = await openPage("12");
  await paste(page, Array(4).fill(onePage).join(""));
  await konvert(page, "mit");
  // Looks whose sections, measured without breaking them, came out a page
  // longer or shorter than the footers said.
  const looks = [
    { sheetFont: "serif", sheetSize: 28, sheetSpacing: "1", sheetExercise: "lesetempo", sheetWide: true },
    { sheetFont: "serif", sheetSize: 28, sheetSpacing: "2", sheetExercise: "lesetempo", sheetWide: true },
    { sheetFont: "opendyslexic", sheetSize: 22, sheetSpacing: "1", sheetExercise: "lesetempo", sheetWide: true },
    { sheetFont: "andika", sheetSize: 13, sheetSpacing: "2.5", sheetExercise: "abschreiben", sheetLevels: 2 },
  ];
  for (const [i, look] of looks.entries()) {
    const sections = pdfSections((await printSheet(page, "seiten-" + i, look)).pdf);
    assert.ok(sections.some((section) => section.pages > 2), JSON.stringify(look));
  }
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("the solution marks the words the output changed, and the dialog keeps its choices", async () => {
  const page = await openPage("11");
  await page.evaluate(() => localStorage.clear());
  // The sheet's fonts are the embedded ones, not installed ones of the same
  // names: each loads (a printed PDF has them too, but names them alike).
  assert.deepEqual(await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].map((font) => `${font.family} ${font.weight} ${font.status}`);
  }), ["Liberation Serif", "Liberation Sans", "Andika", "OpenDyslexic"].flatMap(
    (family) => [`${family} normal loaded`, `${family} bold loaded`]));
  await paste(page, onePage);
  const output = await konvert(page, "mit");
  const changed = [];
  const outputLines = output.split("\n");
  onePage.split("\n").forEach((line, i) => {
    const scrambled = outputLines[i].split(" ").filter((w) => w !== "");
    // A mark covers a word from its first letter to its last.
    const core = (word) => word.replace(/^[^\p{L}\p{N}]+|[^\p{L}\p{N}\p{M}]+$/gu, "");
    line.split(" ").filter((w) => w !== "").forEach((word, w) => { if (scrambled[w] !== word) changed.push(core(word)); });
  });
  assert.ok(changed.length > 50, changed.join(" "));
  for (const [solution, mark] of [["unterstrichen", "mark-underlined"], ["fett", "mark-bold"]]) {
    await printSheet(page, "loesung-" + solution,
                     { sheetSolution: solution, sheetSpacing: "2.5", sheetSize: 18, sheetWide: true });
    const marked = await page.$$eval(`#printSheet section:last-child .${mark}`, (spans) => spans.map((s) => s.textContent));
    assert.deepEqual(marked, changed, solution);
    assert.equal(await page.$$eval("#printSheet section:first-child [class^=mark]", (spans) => spans.length), 0,
                 "the pupils' page shows no marks");
  }
  // Kept for the next visit but for the title and the task; the task
  // follows the exercise until it is edited.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === "1");
  await paste(page, onePage);
  await konvert(page, "mit");
  await page.click("#printButton");
  const shown = () => page.evaluate(() => Object.fromEntries(
    [...document.querySelectorAll("#sheetDialog input, #sheetDialog select")].map(
      (field) => [field.id, field.type === "checkbox" ? field.checked : field.value])));
  assert.deepEqual(await shown(), {
    sheetTitle: "", sheetTask: "Lies den Text.", sheetNameLine: true, sheetExercise: "lesetext",
    sheetFont: "serif", sheetSize: "18", sheetSpacing: "2.5", sheetWide: true, sheetLevels: "1", sheetVariants: "1",
    sheetSolution: "fett",
  });
  await page.select("#sheetExercise", "abschreiben");
  assert.equal(await page.$eval("#sheetTask", (input) => input.value), "Schreibe die Wörter richtig ab.");
  await page.$eval("#sheetTask", (input) => { input.value = "Schreibe ab."; });
  await page.select("#sheetExercise", "lesetext");
  assert.equal(await page.$eval("#sheetTask", (input) => input.value), "Schreibe ab.");
  // A number the sheet does not take is named, and nothing is printed.
  for (const [id, value, message] of [
    ["sheetSize", "9", "Ungültige Schriftgröße „9“ (erlaubt: 10 bis 36)."],
    ["sheetVariants", "41", "Ungültige Zahl der Varianten „41“ (erlaubt: 1 bis 40)."],
    ["sheetLevels", "", "Ungültige Zahl der Stufen „“ (erlaubt: 1 bis 4)."],
  ]) {
    await page.evaluate(() => { window.print = () => { document.documentElement.dataset.printed = "1"; }; });
    const before = await page.$eval(`#${id}`, (input) => input.value);
    await page.$eval(`#${id}`, (input, value) => { input.value = value; }, value);
    await page.click("#sheetPrintButton");
    assert.equal(await page.$eval("#sheetProblem", (p) => p.textContent), message);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.printed), undefined, id);
    await page.$eval(`#${id}`, (input, value) => { input.value = value; }, before);
  }
  await page.evaluate(() => localStorage.clear());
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
  // Printed from the browser's menu, the sheet has the kept choices; from
  // the dialog, those chosen there.
  const fromMenu = path.join(outDir, "erster-menue.pdf");
  writeFileSync(fromMenu, await page.pdf({ preferCSSPageSize: true }));
  const fromDialog = (await printSheet(page, "erster", { sheetNameLine: false })).pdf;
  assert.deepEqual([fromMenu, fromDialog].map((pdf) => pdfSections(pdf).map((s) => s.words)), [
    [["Name:", "Klasse:", "Datum:", "erster", "Lies", "den", "Text.", ...sheetWords(output)],
     ["Lösung", "erster", ...sheetWords(first)]],
    [["erster", "Lies", "den", "Text.", ...sheetWords(output)], ["Lösung", "erster", ...sheetWords(first)]],
  ]);
  await page.close();
});

test("a class set of 30 variants of a one-page text (a timing figure, not a check)",
     { skip: !windowPath && "the window is not built" }, async () => {
  const page = await openPage("30");
  await paste(page, onePage);
  await konvert(page, "mit");
  const started = Date.now();
  const made = await printSheet(page, "klassensatz-30", { sheetVariants: 30 });
  const total = Date.now() - started;
  const window = windowSheet("klassensatz-30", onePage, ["--seed=30", "--varianten=30"]);
  const pages = (pdf) => execFileSync("pdfinfo", [pdf]).toString("utf8").match(/Pages:\s+(\d+)/)[1];
  const bytes = (pdf) => statSync(pdf).size;
  console.log(`# class set of 30, page: sheet made in ${made.took} ms, with the PDF ${total} ms, ` +
              `${pages(made.pdf)} pages, ${bytes(made.pdf)} bytes`);
  console.log(`# class set of 30, zarnovel --arbeitsblatt: ${window.took} ms, ` +
              `${pages(window.pdf)} pages, ${bytes(window.pdf)} bytes`);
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
    if (name === "desktop") {
      await page.click("#printButton");
      await (await page.$("#sheetDialog")).screenshot({ path: path.join(outDir, "web-dialog.png") });
    }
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

// The text of what the browser's own print gives, as `name`.pdf.
async function printedText(page, name) {
  const pdf = path.join(outDir, name + ".pdf");
  writeFileSync(pdf, await page.pdf({ format: "A4", preferCSSPageSize: true }));
  return execFileSync("pdftotext", ["-raw", pdf, "-"]).toString("utf8");
}
const words = (text) => text.split(/\s+/).filter((word) => word !== "");
// What a print without a sheet of the output shown says.
const kNotice = ["Erst", "Konvert", "drücken,", "dann", "drucken."];

// The sheet as the browser's print fills it, and the output view's text as
// Ctrl+A and Ctrl+C copy it, each compared in the page with `output` and
// `original`.
async function sheetAndCopy(page, output, original) {
  const sheet = await page.evaluate((output, original) => {
    // The words of a section of the print view, and of a text, in order.
    const words = (text) => text.split(/\s+/).filter((word) => word !== "");
    const sectionWords = (section) =>
      words([...section.querySelectorAll(".sheet-paragraph")].map((p) => p.textContent).join(" "));
    const same = (a, b) => a.length === b.length && a.every((word, i) => word === b[i]);
    window.dispatchEvent(new Event("beforeprint"));
    const [pupils, solution] = document.querySelectorAll("#printSheet .sheet-section");
    const sheet = { text: same(sectionWords(pupils), words(output)),
                    solution: same(sectionWords(solution), words(original.normalize("NFC"))) };
    window.dispatchEvent(new Event("afterprint"));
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
                     { text: true, solution: true, copied: true }, `${megabytes} MB`);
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
    const printed = await printedText(page, "fehler-" + c.what.replace(/ /g, "-"));
    if (c.outputStays) {
      assert.ok(printed.includes(before.trim()) && printed.includes(first.trim()), `${c.what}: ${printed}`);
      assert.ok(!printed.includes("andere"), `${c.what}: ${printed}`);
    } else {
      assert.deepEqual(words(printed), kNotice, c.what);
    }
    await page.close();
  }
  // The sheet cannot be built: the button does not print, and the browser's
  // own print gives the notice instead of another text.
  const page = await openPage("13");
  await paste(page, first);
  await konvert(page, "mit");
  await page.evaluate(() => {
    window.printCalls = 0;
    window.print = () => { ++window.printCalls; };
    const create = Document.prototype.createElement;
    Document.prototype.createElement = function (name) {
      if (name === "p") throw new RangeError("Maximum call stack size exceeded");
      return create.call(this, name);
    };
  });
  await page.click("#printButton");
  await page.click("#sheetPrintButton");
  const kFailed = "Das Arbeitsblatt ließ sich nicht erstellen (der Browser meldet: „Maximum call stack size exceeded“).";
  await page.waitForFunction((text) => document.getElementById("sheetProblem").textContent === text, {}, kFailed);
  assert.equal(await page.evaluate(() => window.printCalls), 0);
  await page.click("#sheetCancelButton");
  assert.deepEqual(words(await printedText(page, "fehler-blatt")), kNotice);
  assert.equal(await page.$eval("#message", (p) => p.textContent), kFailed);
  await page.close();
});
