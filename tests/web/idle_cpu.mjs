// The processor time the page's processes (Chromium's whole tree) take while the designer waits: at
// a menu, a dialog, the line editor, the file chooser and the calculation screen (waits for a key)
// and in a cursor input (an idle poll), each measured over a few seconds from /proc. Fails when any
// is above 1 % of one core.
// Usage: node idle_cpu.mjs PAGE_DIR CHROMIUM SCRATCH [SECONDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { startPage, keysOnPage, settle } from './page_support.mjs';

const [pageDir, chromium, scratch, seconds = '5'] = process.argv.slice(2);
const LIMIT = 1.0; // per cent of one core
const TICK = 100;  // clock ticks per second of /proc's counters on Linux

// utime + stime of the process and of everything started under it, in seconds.
function treeTime(root) {
  const parents = new Map(), times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // the process has ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / TICK);
  }
  let sum = 0;
  for (const [pid, t] of times) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

// The measurement runs with the test's connection to the browser closed: a page a person opens has no
// debugger attached, and one that is attached follows every timer and promise of the page.
async function measure(session, root, what) {
  await settle(session.page);
  const endpoint = session.browser.wsEndpoint();
  session.browser.disconnect();
  await new Promise(r => setTimeout(r, 1000)); // the page's own start-up work dies down first
  const t0 = treeTime(root), w0 = performance.now();
  await new Promise(r => setTimeout(r, Number(seconds) * 1000));
  const used = treeTime(root) - t0, wall = (performance.now() - w0) / 1000;
  session.browser = await puppeteer.connect({ browserWSEndpoint: endpoint });
  session.page = (await session.browser.pages()).find(p => p.url().startsWith(session.url));
  const share = (100 * used) / wall;
  console.log(`${what}: ${share.toFixed(2)} % of one core (${used.toFixed(2)} s in ${wall.toFixed(1)} s)`);
  return share;
}

fs.rmSync(scratch, { recursive: true, force: true });
fs.mkdirSync(scratch, { recursive: true });
const session = await startPage({ pageDir, chromium, profile: path.join(scratch, 'profile'), width: 640, height: 480 });
const root = session.browser.process().pid;
// Each wait from a fresh start of the page, reached by its keys.
const WAITS = [
  ['at the main menu', ''],
  ['in a dialog (the I-beam\'s)', '1 5'],
  ['in the line editor (the file name of a save)', '4 1'],
  ['in the file chooser', '4 2'],
  ['in a cursor input (a new rectangle\'s first corner)', '1 1'],
  ['at the calculation screen', '6'],
];
// Chromium does deferred start-up work of its own about half a minute after it starts, which would
// land in whichever wait is measured then: the measurements begin once that is over.
const WARM_UP_MS = 40000;
await new Promise(r => setTimeout(r, WARM_UP_MS));
let worst = 0;
for (const [what, keys] of WAITS) {
  await session.open('');
  await keysOnPage(session.page, keys);
  worst = Math.max(worst, await measure(session, root, `waiting ${what}`));
}
await session.close();
console.log(`(${os.cpus().length} cores)`);
process.exit(worst <= LIMIT ? 0 : 1);
