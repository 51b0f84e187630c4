// What the page's tests share: a static server of the built page, Chromium headless through
// puppeteer-core, key-script keys typed on the page, the wait until the designer is at rest, the
// canvas's pixels and a PNG's, and the page's file and report buttons.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

export function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function launch(chromium, profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--force-device-scale-factor=1',
           '--force-color-profile=srgb', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
}

// The page of the designer, its storage kept in profile, opened at width x height of canvas.
export async function startPage({ pageDir, chromium, profile, width, height }) {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch(chromium, profile);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  const downloads = path.join(profile, '..', 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.setViewport({ width, height: height + 32 });
  // The file the browser saves once the action (a click on the button, or keys) is done.
  async function downloaded(name, action) {
    const file = path.join(downloads, name);
    fs.rmSync(file, { force: true });
    await (typeof action === 'string' ? session.page.click(action) : action());
    for (let i = 0; i < 400 && !fs.existsSync(file); i++)
      await new Promise(r => setTimeout(r, 25));
    return fs.readFileSync(file);
  }
  // session.page, not page: a test that reconnects to the browser puts the new page there
  const session = {
    browser, page, url, errors, cdp, barHeight: 32,
    // Opens the page (with the query) and waits for its first rest; the times from its start.
    async open(query) {
      await session.page.goto(url + query);
      await session.page.waitForFunction(() => window.KremikaPage && KremikaPage.firstRest > 0, { timeout: 10000 });
      await settle(session.page);
      return session.page.evaluate(() => ({ firstFrame: KremikaPage.firstFrame, firstRest: KremikaPage.firstRest }));
    },
    // A file of the working folder through the page's download button.
    async download(name) {
      await session.page.evaluate(() => document.getElementById('files').dispatchEvent(new Event('focus')));
      await session.page.select('#files', name);
      return downloaded(name, '#download');
    },
    // The report of the section shown, through the page's report button, as the file name.
    async report(name) {
      return downloaded(name, '#report');
    },
    // The file the browser saves while the keys are typed on the page.
    async downloadByKeys(name, keys) {
      return downloaded(name, () => keysOnPage(session.page, keys));
    },
    // A file put into the working folder through the page's upload button.
    async upload(name, bytes) {
      const dir = path.join(profile, '..', 'uploads');
      fs.mkdirSync(dir, { recursive: true });
      fs.writeFileSync(path.join(dir, name), bytes);
      const stores = await session.page.evaluate(() => KremikaPage.stores);
      const input = await session.page.$('#upload');
      await input.uploadFile(path.join(dir, name));
      await session.page.waitForFunction(n => KremikaPage.stores > n, {}, stores);
    },
    async close() {
      await session.browser.close();
      server.close();
    },
  };
  return session;
}

// The key positions of the Russian layout, so that a Cyrillic letter comes as a person types it:
// a key-down at the Latin key's place whose text is the Cyrillic letter.
const RUSSIAN = 'йцукенгшщзхъфывапролджэячсмитьбю';
const PLACES = ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO', 'KeyP', 'BracketLeft',
                'BracketRight', 'KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK', 'KeyL',
                'Semicolon', 'Quote', 'KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period'];
const NAMED = { Enter: 'Enter', Esc: 'Escape', Bksp: 'Backspace', Tab: 'Tab', Left: 'ArrowLeft', Right: 'ArrowRight',
                Up: 'ArrowUp', Down: 'ArrowDown', PgUp: 'PageUp', PgDn: 'PageDown', Home: 'Home', End: 'End' };

async function typeCyrillic(page, ch) {
  const lower = ch.toLowerCase();
  const i = RUSSIAN.indexOf(lower);
  if (i < 0)
    throw new Error(`no key types ${ch}`);
  const cdp = await page.target().createCDPSession();
  const code = PLACES[i];
  const common = { key: ch, code, windowsVirtualKeyCode: code.startsWith('Key') ? code.charCodeAt(3) : 0 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: ch, unmodifiedText: ch, ...common });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await cdp.detach();
}

// The tokens of a key script, as the page's keyboard gives them.
export function tokens(keys) {
  return (keys.match(/<[^>]*>|[^\s<]+/g) || []).flatMap(t => (t.startsWith('<') ? [t] : [...t]));
}

// Types the keys (key-script tokens and text) one by one, each once the designer is at rest.
export async function keysOnPage(page, keys) {
  for (const t of tokens(keys)) {
    const named = /^<(C-)?(S-)?([^>]+)>$/.exec(t);
    if (named) {
      const [, ctrl, shift, name] = named;
      const key = NAMED[name] || (name === 'Space' ? ' ' : /^[a-z]$/i.test(name) ? `Key${name.toUpperCase()}`
                                  : /^F([1-9]|1[0-2])$/.test(name) ? name : null);
      if (!key)
        throw new Error(`no key for ${t}`);
      if (ctrl)
        await page.keyboard.down('Control');
      if (shift)
        await page.keyboard.down('Shift');
      await page.keyboard.press(key);
      if (shift)
        await page.keyboard.up('Shift');
      if (ctrl)
        await page.keyboard.up('Control');
    } else if (/^[\x20-\x7e]$/.test(t)) {
      await page.keyboard.type(t);
    } else {
      await typeCyrillic(page, t);
    }
    await settle(page);
  }
}

// The same keys for a headless run: each held until the program waits, as on the page.
export function keysForScript(keys) {
  return tokens(keys).map(t => `<Ahead 100000> ${t === '<' ? '<Lt>' : t === '#' ? '<Hash>' : t}`).join(' ');
}

// Waits until every page event has been taken and the designer waits for input with nothing more
// to draw: it sleeps (or polls) and the canvas stays as it is for a while.
export async function settle(page) {
  let shows = -1, still = 0;
  for (let i = 0; i < 500; i++) {
    const s = await page.evaluate(() => ({ busy: KremikaPage.pending() > 0 || KremikaPage.waiting === 0,
                                           shows: KremikaPage.shows, ended: document.body.classList.contains('ended') }));
    if (s.ended)
      return;
    still = !s.busy && s.shows === shows ? still + 1 : 0;
    shows = s.shows;
    if (still >= 4)
      return;
    await new Promise(r => setTimeout(r, 25));
  }
  throw new Error('the designer did not come to rest');
}

// The canvas's pixels (RGBA) and the canvas as a PNG (base64).
export async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = document.querySelector('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    return { width: c.width, height: c.height, data: Array.from(d.data), png: c.toDataURL('image/png').split(',')[1] };
  });
}

// A PNG file's pixels (RGBA), decoded by the browser without any colour conversion.
export async function pngPixels(page, bytes) {
  return page.evaluate(async b64 => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const image = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, data: Array.from(g.getImageData(0, 0, image.width, image.height).data) };
  }, bytes.toString('base64'));
}
