// The designer's page in Chromium headless, driven through puppeteer-core: each screen is compared
// pixel for pixel with the headless run of the same keys, saves are compared byte for byte, and the
// browser's storage, the file buttons, the report button and the File menu's report, the Russian
// layout, the keys the browser would otherwise take, a resize and the close question are tried; the
// reports are compared byte for byte with the calculator's.
// Usage: node page_test.mjs PAGE_DIR KREMIKA EXAMPLES SCRATCH CHROMIUM KREMIKA_CALC
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import assert from 'node:assert/strict';
import { startPage, keysOnPage, keysForScript, settle, canvasPixels, pngPixels } from './page_support.mjs';

const [pageDir, kremika, examples, scratch, chromium, kremikaCalc] = process.argv.slice(2);
const WIDTH = 640, HEIGHT = 480;

fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });

// A headless run of the designer on a fresh copy of the examples: the keys held until the picture
// is up (as a person at the page waits for it), a shot where they end. Returns the shot's path and
// the folder it ran in.
let runs = 0;
function headless(keys, file = 'PLATE.ZEL', extraFiles = {}, script = keysForScript(keys)) {
  const dir = path.join(scratch, `headless-${++runs}`);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(examples))
    if (f.endsWith('.ZEL'))
      fs.copyFileSync(path.join(examples, f), path.join(dir, f));
  for (const [name, bytes] of Object.entries(extraFiles))
    fs.writeFileSync(path.join(dir, name), bytes);
  fs.writeFileSync(path.join(dir, 'run.keys'), `${script} <Shot shot.png>\n`);
  const r = spawnSync(kremika, ['--headless', '--size', `${WIDTH}x${HEIGHT}`, '--keys', 'run.keys', '--timeout', '60', file],
                      { cwd: dir, encoding: 'utf8' });
  assert.ok(r.status === 0, `the headless run failed (${r.status}): ${r.stderr}`);
  return { shot: path.join(dir, 'shot.png'), dir };
}

// The calculator's report of the file's bytes under that name, in a folder of their own.
function calcReport(name, bytes) {
  const dir = path.join(scratch, `calc-${++runs}`);
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, name), bytes);
  const r = spawnSync(kremikaCalc, [name, '--report', 'report.svg'], { cwd: dir, encoding: 'utf8' });
  assert.ok(r.status === 0, `the calculator's report failed (${r.status}): ${r.stderr}`);
  return fs.readFileSync(path.join(dir, 'report.svg'));
}

// The canvas equals the headless shot; on a mismatch the page's screen is kept beside the shot.
async function expectSameScreen(page, shot, name) {
  const got = await canvasPixels(page);
  const want = await pngPixels(page, fs.readFileSync(shot));
  assert.equal(`${got.width}x${got.height}`, `${want.width}x${want.height}`, `${name}: the canvas's size`);
  let differ = 0;
  for (let i = 0; i < got.data.length; i += 4)
    if (got.data[i] !== want.data[i] || got.data[i + 1] !== want.data[i + 1] || got.data[i + 2] !== want.data[i + 2])
      differ++;
  if (differ > 0) {
    const out = path.join(scratch, `${name}.out.png`);
    fs.writeFileSync(out, Buffer.from(got.png, 'base64'));
    assert.fail(`${name}: ${differ} pixels differ from the headless run (the page's screen: ${out})`);
  }
}

const session = await startPage({ pageDir, chromium, profile: path.join(scratch, 'profile'), width: WIDTH, height: HEIGHT });
const { page } = session;

test('the page opens on PLATE.ZEL and is at rest within 5 s', async () => {
  const t = await session.open('');
  assert.ok(t.firstRest < 5000, `the main menu came to rest after ${t.firstRest} ms`);
  console.log(`# page load to first frame ${t.firstFrame.toFixed(0)} ms, to the resting main menu ${t.firstRest.toFixed(0)} ms`);
  const sizes = ['kremika.wasm', 'kremika.js'].map(f => `${f} ${fs.statSync(path.join(pageDir, f)).size} bytes`);
  console.log(`# ${sizes.join(', ')}`);
  assert.equal(await page.evaluate(() => document.querySelector('canvas').getContext('2d') !== null), true);
});

test('screens equal the headless run of the same keys', async () => {
  const cases = [
    ['main_menu', 'b'],
    ['calc_screen', '6'],
    ['file_menu', '4'],
    ['new_profile_menu', '1'],
    ['ibeam_dialog', '1 5'],
    ['cursor_moved', '1 1 <Right> <Right> <Up>'],
    ['exit_prompt', '<C-z>'],
  ];
  for (const [name, keys] of cases) {
    await session.open('');
    await keysOnPage(page, keys);
    await settle(page);
    await expectSameScreen(page, headless(keys).shot, name);
  }
});

test('typing in the Russian layout reaches the line editor as Cyrillic', async () => {
  await session.open('');
  const keys = '4 1 проба';
  await keysOnPage(page, keys);
  await settle(page);
  await expectSameScreen(page, headless(keys).shot, 'cyrillic_name');
});

test('a save through the File menu equals the headless one, and a reload keeps it', async () => {
  await session.open('');
  const keys = '4 1 SAVED <Enter> <Enter> <Esc>';
  await keysOnPage(page, keys);
  await settle(page);
  await page.waitForFunction(() => KremikaPage.stores > 0);
  const want = fs.readFileSync(path.join(headless(keys).dir, 'SAVED.ZEL'));
  assert.deepEqual(await session.download('SAVED.ZEL'), want);
  // only the name part of ?file= counts
  await session.open('?file=elsewhere/SAVED.ZEL');
  assert.deepEqual(await session.download('SAVED.ZEL'), want);
  // the page opened on the kept file, as a headless run does
  await keysOnPage(page, 'b');
  await expectSameScreen(page, headless('b', 'SAVED.ZEL', { 'SAVED.ZEL': want }).shot, 'reloaded_save');
});

test('the report button gives the calculator\'s report of the section shown and changes nothing', async () => {
  await session.open('');
  const plate = fs.readFileSync(path.join(examples, 'PLATE.ZEL'));
  const unchanged = await session.report('PLATE.svg');
  assert.deepEqual(unchanged, calcReport('PLATE.ZEL', plate));
  // a section changed since the load (an I-beam added) is reported as if saved under the name the
  // page opened, with that file's title; the screen and a save afterwards are those of a run
  // without the report
  const change = '1 5 <Enter> <Enter>';
  await keysOnPage(page, change);
  const svg = await session.report('PLATE.svg');
  assert.notDeepEqual(svg, unchanged);
  await settle(page);
  await expectSameScreen(page, headless(change).shot, 'after_report');
  const save = `${change} <Esc> 4 1 KEPT <Enter> <Enter> <Esc>`;
  await keysOnPage(page, save.slice(change.length));
  await page.waitForFunction(() => KremikaPage.stores > 0);
  const saved = fs.readFileSync(path.join(headless(save).dir, 'KEPT.ZEL'));
  assert.deepEqual(await session.download('KEPT.ZEL'), saved);
  const titled = Buffer.concat([plate.subarray(0, plate.indexOf(10) + 1), saved.subarray(saved.indexOf(10) + 1)]);
  assert.deepEqual(svg, calcReport('PLATE.ZEL', titled));
  assert.equal(await page.evaluate(() => KremikaPage.reportFailures), 0);
});

test('the File menu\'s report is the calculator\'s SVG, kept in the folder and offered for download', async () => {
  await session.open('');
  const plate = fs.readFileSync(path.join(examples, 'PLATE.ZEL'));
  const keys = '4 6 REP <Enter>';
  const svg = await session.downloadByKeys('REP.SVG', keys);
  assert.deepEqual(svg, calcReport('PLATE.ZEL', plate));
  // the done message waits for a key; the File menu is then as the headless run leaves it
  await keysOnPage(page, '<Enter>');
  await settle(page);
  await expectSameScreen(page, headless(`${keys} <Enter>`).shot, 'file_menu_report');
  await page.waitForFunction(() => KremikaPage.stores > 0);
  assert.deepEqual(await session.download('REP.SVG'), svg);
  assert.equal(await page.evaluate(() => KremikaPage.reportFailures), 0);
});

// Every keydown as it left the page's handler: the key and whether the browser's own use of it was
// prevented.
async function watchKeys() {
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', e => window.keysSeen.push(`${e.ctrlKey ? 'C-' : ''}${e.key}:${e.defaultPrevented}`));
  });
}

test('Backspace and Ctrl+Y reach the designer and do not go back a page', async () => {
  await session.open('');
  await watchKeys();
  // an I-beam added, taken back with Backspace and brought back with Ctrl+Y; the line editor's
  // Backspace too
  const keys = '1 5 <Enter> <Enter> <Esc> <Bksp> <C-y> 4 1 ab <Bksp> c';
  await keysOnPage(page, keys);
  await settle(page);
  await expectSameScreen(page, headless(keys).shot, 'backspace_ctrl_y');
  const seen = await page.evaluate(() => window.keysSeen.filter(k => /Backspace|C-y/.test(k)));
  assert.deepEqual(seen, ['Backspace:true', 'C-y:true', 'Backspace:true']);
  assert.equal(await page.evaluate(() => window.keysSeen !== undefined), true, 'the page is still the one opened');
});

test('the function keys are the designer\'s: F5 reloads nothing, F1 opens no help', async () => {
  await session.open('');
  await watchKeys();
  await keysOnPage(page, '<F5> <F1> <F11> <F12>');
  const seen = await page.evaluate(() => window.keysSeen);
  assert.deepEqual(seen, ['F5:true', 'F1:true', 'F11:true', 'F12:true']);
  assert.equal(await page.evaluate(() => window.keysSeen !== undefined), true, 'the page was not reloaded');
});

test('a function key reaches the designer as the headless run\'s key of that name', async t => {
  // (a key script of a build that names no function keys cannot say what the program makes of it)
  fs.writeFileSync(path.join(scratch, 'probe.keys'), '<F2> <C-z> 0\n');
  const probe = spawnSync(kremika, ['--headless', '--keys', 'probe.keys', '--timeout', '10'],
                          { encoding: 'utf8', cwd: scratch });
  if (probe.status !== 0) {
    t.skip(`the key scripts of this build name no function keys: ${probe.stderr.trim()}`);
    return;
  }
  await session.open('');
  await keysOnPage(page, '<F2>');
  await settle(page);
  await expectSameScreen(page, headless('<F2>').shot, 'function_key');
});

test('the results pages\' finite-element page equals the headless one', async () => {
  // the mesh, its solution and the shear centre's mark, computed in the browser
  const keys = 'b <F2> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn>';
  await session.open('?file=WELDED.ZEL');
  await keysOnPage(page, keys);
  await settle(page);
  await expectSameScreen(page, headless(keys, 'WELDED.ZEL').shot, 'results_torsion');
});

test('an uploaded file is listed and loads', async () => {
  await session.open('');
  const bytes = fs.readFileSync(path.join(examples, 'CHANNELS.ZEL'));
  await session.upload('A.ZEL', bytes);
  assert.ok((await page.$$eval('#files option', o => o.map(x => x.value))).includes('A.ZEL'));
  // the chooser lists it first; Enter loads it
  const keys = '4 2 <Enter>';
  await keysOnPage(page, keys);
  await settle(page);
  await expectSameScreen(page, headless(keys, 'PLATE.ZEL', { 'A.ZEL': bytes }).shot, 'uploaded_loaded');
});

test('a resize redraws at the new size', async () => {
  await session.open('');
  await page.setViewport({ width: 500, height: 400 + session.barHeight });
  await page.waitForFunction(() => document.querySelector('canvas').width === 500);
  await settle(page);
  await expectSameScreen(page, headless('<Resize 500,400>').shot, 'resized');
  await page.setViewport({ width: WIDTH, height: HEIGHT + session.barHeight });
});

test('the close question answered No, then Yes', async () => {
  await session.open('');
  await page.click('#close');
  await page.waitForSelector('#box[open]');
  assert.match(await page.$eval('#box p', p => p.textContent), /Закончить работу\?/);
  await page.click('#no');
  await settle(page);
  await expectSameScreen(page, headless('', 'PLATE.ZEL', {}, '<Ahead 100000> <Close> <No>').shot, 'close_no');
  await page.click('#close');
  await page.waitForSelector('#box[open]');
  await page.click('#yes');
  await page.waitForFunction(() => document.body.classList.contains('ended'));
  assert.match(await page.$eval('#ended', e => e.textContent), /закончил работу\./);
});

test.after(() => session.close());
