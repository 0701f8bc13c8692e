// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The web build in Debian's Chromium, as a phone would run it: a phone-sized touch
// viewport, the site served on 127.0.0.1 (tools/web-test serves it and runs this).
//
//   MAINLINE_WEB_URL   the served site (default http://127.0.0.1:8765/)
//   MAINLINE_WEB_OUT   where screenshots and the profile go (default build/web/browser-test)
//   CHROMIUM           the browser (default: chromium on PATH)
//   MAINLINE_WEB_SERVER_LOG  the server's request log, for counting downloads (optional)
//
// Each check prints one line; the run fails when any check does. Playwright's
// pages never become hidden, so hiding is told to the page the way the browser
// does it: document.visibilityState / hidden turn "hidden" and "visibilitychange"
// fires; everything from that event on is the game's own path.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const url = process.env.MAINLINE_WEB_URL || 'http://127.0.0.1:8765/';
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const outDir = path.resolve(process.env.MAINLINE_WEB_OUT || path.join(root, 'build/web/browser-test'));
const browserPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const phone = { width: 390, height: 844 };
// Fast-forward for the long walk through the menus; the first checks run at the real timings.
const fast = '?speed=4';

fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ': ' + note : ''}`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${error && error.stack || error}`);
  }
}

function expect(condition, what) {
  if (!condition) throw new Error(what);
}

async function launch() {
  return chromium.launchPersistentContext(path.join(outDir, 'profile'), {
    executablePath: browserPath,
    headless: true,
    hasTouch: true,
    isMobile: true,
    viewport: phone,
    deviceScaleFactor: 2,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Page errors and the engine's "error:" lines of every page, checked at the end.
const problems = [];
async function openGame(context, query = '', page = null) {
  if (!page) {
    page = await context.newPage();
    page.on('pageerror', error => problems.push(`page error: ${error.message}`));
    page.on('console', message => {
      if (message.type() === 'error' && /^error: /.test(message.text())) problems.push(message.text());
    });
  }
  const response = await page.goto(url + query);
  await page.waitForFunction(() => window.mainline && window.mainline.firstFrameMs !== null, null, { timeout: 15000 });
  return { page, response };
}

async function waitFor(page, fn, arg, timeoutMs, what) {
  try {
    await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
  } catch (error) {
    throw new Error(`${what} (not within ${timeoutMs / 1000} s)`);
  }
}

const waitScene = (page, name, timeoutMs = 15000) =>
  waitFor(page, n => window.mainline.scene === n, name, timeoutMs, `scene "${name}" is on`);

const read = (page, what) => page.evaluate(w => window.mainline.read(w), what);

async function centreOf(page, selector) {
  const r = await page.evaluate(s => window.mainline.uiRect(s), selector);
  expect(r && r.width > 0 && r.height > 0, `${JSON.stringify(selector)} is on the screen`);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

async function tapUi(page, selector) {
  const at = await centreOf(page, selector);
  await page.touchscreen.tap(at.x, at.y);
}

// What a screenshot holds: how many colours (16 levels a channel), the share of the
// commonest one and the share of near-black pixels.
async function pictureStats(page, png) {
  return page.evaluate(async b64 => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    let dark = 0;
    for (let i = 0; i < data.length; i += 4) {
      const key = (data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
      if (data[i] + data[i + 1] + data[i + 2] < 12) ++dark;
    }
    const pixels = data.length / 4;
    return { colours: counts.size, dominant: Math.max(...counts.values()) / pixels, dark: dark / pixels };
  }, png.toString('base64'));
}

// A screenshot, saved, and checked not to be one flat colour: the dominant colour
// covers at most 97% of the pixels and there are at least 8 colours.
async function screenshot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  const stats = await pictureStats(page, await page.screenshot({ path: file }));
  expect(stats.colours >= 8 && stats.dominant <= 0.97,
    `screenshot ${name}.png is not blank (${stats.colours} colours, dominant ${(stats.dominant * 100).toFixed(1)}%)`);
  return `${name}.png`;
}

// What the browser does when the tab goes to the background or comes back.
async function setHidden(page, hidden) {
  await page.evaluate(h => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The store file as IndexedDB holds it (IDBFS: database "/data", store "FILE_DATA").
async function storedFile(page) {
  return page.evaluate(() => new Promise(resolve => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/settings.txt');
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
}

const context = await launch();
const cdp = async page => context.newCDPSession(page);
let page;

await check('the start-up scene draws its first frame within 2 s and reaches the main menu', async () => {
  ({ page } = await openGame(context));
  const firstFrameMs = await page.evaluate(() => window.mainline.firstFrameMs);
  expect(firstFrameMs <= 2000, `first frame after ${firstFrameMs.toFixed(0)} ms (budget 2000 ms)`);
  expect(await page.evaluate(() => window.mainline.scenesSeen[0]) === 'Startup', 'the first scene is "Startup"');
  const shots = [await screenshot(page, 'startup')];
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(500);
  shots.push(await screenshot(page, 'main-menu'));
  return `first frame after ${firstFrameMs.toFixed(0)} ms; ${shots.join(', ')}`;
});

await check('a stalled frame counts at most 0.1 s of game time', async () => {
  const before = await read(page, { time: 'real' });
  // The page's only thread is busy for 1 s, as when a tab comes back from the background.
  await page.evaluate(() => { const end = performance.now() + 1000; while (performance.now() < end) {} });
  await page.waitForTimeout(100);
  const after = await read(page, { time: 'real' });
  expect(after - before < 0.5, `the engine's clock moved ${(after - before).toFixed(2)} s over a 1.1 s stall`);
  return `${(after - before).toFixed(2)} s`;
});

await check('the first visit downloads each file once', async () => {
  const logPath = process.env.MAINLINE_WEB_SERVER_LOG;
  if (!logPath) return 'skipped: no server log given';
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => caches.keys().then(k => k.length > 0), null, 5000, 'the offline cache is filled');
  const files = await page.evaluate(async () => {
    const names = [];
    for (const key of await caches.keys()) {
      for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname);
    }
    return names;
  });
  expect(!files.some(f => f.endsWith('/index.html')), `the page is cached once, at the site's address (${files.join(' ')})`);
  // Full downloads (status 200) per path, from the server's log of this run.
  const counts = {};
  for (const line of fs.readFileSync(logPath, 'utf8').split('\n')) {
    const m = /"GET ([^ ?]+)[^"]*" 200 /.exec(line);
    if (m) counts[m[1]] = (counts[m[1]] || 0) + 1;
  }
  // tools/web-test asks for "/" once itself, to see that the server is up.
  const twice = Object.entries(counts).filter(([p, n]) => n > (p === '/' ? 2 : 1));
  expect(twice.length === 0, `no file was downloaded twice (${twice.map(([p, n]) => `${p} x${n}`).join(', ')})`);
  expect(!counts['/index.html'], 'the page is not downloaded again as index.html');
  return `${files.length} files cached; downloads: ${Object.entries(counts).map(([p, n]) => `${p} x${n}`).join(', ')}`;
});

await check('the first tap starts the sound; the menu\'s own button switches full screen', async () => {
  expect(await page.locator('#fullscreen').count() === 0, 'the page has no full-screen button of its own');
  // The browser holds sound suspended until the page is tapped; headless Chromium
  // does not, so hold it as a phone would.
  await page.evaluate(() => Module.mainlineSuspendAudio());
  await waitFor(page, () => window.mainline.audioState().every(s => s === 'suspended'), null, 3000,
    'sound is suspended before the tap');
  await tapUi(page, '/Canvas/Column/FullscreenButton');
  await waitFor(page, () => window.mainline.audioState().every(s => s === 'running'), null, 3000, 'sound runs after the tap');
  await waitFor(page, () => !!document.fullscreenElement, null, 3000, 'the page is full screen');
  await page.waitForTimeout(300);
  await tapUi(page, '/Canvas/Column/FullscreenButton');
  await waitFor(page, () => !document.fullscreenElement, null, 3000, 'the same button leaves full screen');
  await waitFor(page, () => window.mainline.playingSounds() > 0, null, 5000, 'the menu plays sound');
  return `${await page.evaluate(() => window.mainline.playingSounds())} sounds playing`;
});

await check('a tap resumes sound suspended later while the page stays visible', async () => {
  await page.evaluate(() => Module.mainlineSuspendAudio());  // a phone call, the browser's own policy
  await waitFor(page, () => window.mainline.audioState().every(s => s === 'suspended'), null, 3000, 'sound is suspended');
  await page.touchscreen.tap(phone.width - 20, phone.height * 0.4);  // the scenery beside the title
  await waitFor(page, () => window.mainline.audioState().every(s => s === 'running'), null, 3000, 'sound runs after the tap');
});

await check('rate us opens the store page in a new tab that cannot reach the game', async () => {
  await context.route('https://apps.example.com/**', route => route.fulfill({ body: '<title>store</title>', contentType: 'text/html' }));
  const opened = context.waitForEvent('page', { timeout: 5000 });
  await tapUi(page, '/Canvas/Column/RateUs');
  const tab = await opened;
  await tab.waitForURL('https://apps.example.com/mainline', { timeout: 5000 });
  expect(await tab.evaluate(() => window.opener === null), 'the new tab has no opener');
  await tab.close();
  await context.unroute('https://apps.example.com/**');
  expect(await page.evaluate(() => window.mainline.scene) === 'MainMenu', 'the game stays on the menu');
});

await check('quit is hidden on the web, and quitting leaves the game running', async () => {
  expect(!(await read(page, { active: '/Canvas/Column/Quit' })), 'no quit button on the web');
  await page.evaluate(() => window.mainline.script([{ call: { object: '/Menu', component: 'MainMenuManager', op: 'OnCloseBtn' } }]));
  await page.waitForTimeout(300);
  expect(await read(page, { quit: true }) === false, 'the game did not end');
  expect(await page.evaluate(() => document.getElementById('message').classList.contains('hidden')), 'no "game has ended" message');
});

await check('a second finger presses a button while the first is held down', async () => {
  const touch = await cdp(page);
  const settings = await centreOf(page, '/Canvas/Column/Settings');
  expect(!(await read(page, { active: '/Canvas/SettingsPanel' })), 'the settings panel starts hidden');
  // The thumb rests on the scenery beside the title; the finger taps Settings.
  const thumb = { x: phone.width - 20, y: phone.height * 0.4, id: 5 };
  const finger = { ...settings, id: 6 };
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb, finger] });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
  await waitFor(page, () => window.mainline.read({ active: '/Canvas/SettingsPanel' }) === true, null, 3000,
    'the second finger\'s tap opened the settings panel');
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await tapUi(page, '/Canvas/SettingsPanel/Window/Close');
  await waitFor(page, () => window.mainline.read({ active: '/Canvas/SettingsPanel' }) === false, null, 3000,
    'the settings panel closes');
});

await check('tapping play goes through the story and loading into GamePlay', async () => {
  await openGame(context, fast, page);
  await waitScene(page, 'MainMenu');
  await tapUi(page, '/Canvas/Column/Play');
  await waitScene(page, 'LoadingScn');
  const shots = [await screenshot(page, 'story')];
  // The story plays its lines, then shows the next button.
  const next = { path: '/Story/LevelZero/Column/Next' };
  await waitFor(page, s => !!window.mainline.uiRect(s), next, 30000, 'the story shows its next button');
  await tapUi(page, next);
  // After the story, the same scene shows its loading screen while GamePlay loads.
  await waitFor(page, () => {
    if (window.mainline.scene === 'LoadingScn' && window.mainline.read({ active: '/Loading' })) window.sawLoading = true;
    return window.mainline.scene === 'GamePlay';
  }, null, 30000, 'scene "GamePlay" is on');
  const seen = await page.evaluate(() => window.mainline.scenesSeen);
  expect(seen.join(' > ').endsWith('MainMenu > LoadingScn > GamePlay'),
    `the way to GamePlay went from the main menu through the story (${seen.join(' > ')})`);
  expect(await page.evaluate(() => window.sawLoading), 'the loading screen showed after the story');
  await page.waitForTimeout(500);
  shots.push(await screenshot(page, 'gameplay'));
  return `${seen.join(' > ')}; ${shots.join(', ')}`;
});

await check('holding a touch on the throttle moves the train; a second finger leaves it held', async () => {
  await waitFor(page, () => window.mainline.read({ field: 'gameStarted', object: { type: 'GameManager' } }) === true,
    null, 10000, 'the run has started');
  const touch = await cdp(page);
  const throttle = await centreOf(page, { type: 'AxisHoldButton' });
  const start = await read(page, { position: { tag: 'Player' } });
  const thumb = { x: throttle.x, y: throttle.y, id: 1 };
  const finger = { x: 30, y: 120, id: 2 };
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
  await page.waitForTimeout(800);
  expect(await read(page, { axis: 'Horizontal' }) === 1, 'the throttle holds "Horizontal" at 1');
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb, finger] });
  await page.waitForTimeout(100);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
  await page.waitForTimeout(800);
  expect(await read(page, { axis: 'Horizontal' }) === 1, 'a second finger lifting does not let go of the throttle');
  const shot = await screenshot(page, 'driving');
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  expect(await read(page, { axis: 'Horizontal' }) === 0, 'lifting the thumb lets go of the throttle');
  const end = await read(page, { position: { tag: 'Player' } });
  const moved = Math.hypot(end[0] - start[0], end[1] - start[1], end[2] - start[2]);
  expect(moved > 2, `the train moved ${moved.toFixed(2)} m`);
  return `${moved.toFixed(1)} m; ${shot}`;
});

await check('drawn in software, the game starts at Low: the world on its own canvas under the see-through UI', async () => {
  expect(await read(page, { quality: true }) === 0, 'the quality level is Low');
  const sizes = () => page.evaluate(() => {
    const ui = document.getElementById('canvas'), world = document.getElementById('world');
    return { ui: [ui.width, ui.height], world: [world.width, world.height, world.clientWidth, world.clientHeight] };
  });
  const low = await sizes();
  // Low: the UI at 1.5 pixels a CSS pixel, the world at half of one, stretched over the screen.
  expect(low.ui[0] === Math.round(phone.width * 1.5) && low.ui[1] === Math.round(phone.height * 1.5),
    `the UI canvas is ${low.ui.join('x')}`);
  expect(low.world[0] === Math.round(phone.width * 0.5) && low.world[1] === Math.round(phone.height * 0.5) &&
    low.world[2] === phone.width && low.world[3] === phone.height, `the world canvas is ${low.world.join('x')}`);
  // Where the UI draws nothing the world shows: little of the page is black (an
  // opaque UI canvas would hide the world behind its clear black).
  const black = (await pictureStats(page, await page.screenshot({ path: path.join(outDir, 'world-under-ui.png') }))).dark;
  expect(black < 0.2, `${(black * 100).toFixed(0)}% of the page is black`);
  // Medium: the UI at the page's cap of 2, the world at 0.7 of a CSS pixel.
  await page.evaluate(() => window.mainline.script([{ set: { quality: true }, value: 1 }]));
  await waitFor(page, w => document.getElementById('canvas').width === w * 2 &&
    document.getElementById('world').width === Math.round(w * 0.7), phone.width, 3000, 'Medium resizes both canvases');
  await page.evaluate(() => window.mainline.script([{ set: { quality: true }, value: 0 }]));
  return `Low: UI ${low.ui.join('x')}, world ${low.world.slice(0, 2).join('x')}; ${(black * 100).toFixed(1)}% black`;
});

await check('touches on the canvas neither scroll, zoom nor select', async () => {
  await page.evaluate(() => {
    window.touchDefaults = [];
    for (const type of ['touchstart', 'touchmove']) {
      window.addEventListener(type, e => window.touchDefaults.push(e.defaultPrevented), { passive: true });
    }
  });
  const touch = await cdp(page);
  const points = y => [{ x: 80, y, id: 3 }, { x: 300, y: y + 200, id: 4 }];
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(200) });
  for (let y = 200; y <= 400; y += 40) await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(y) });
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const state = await page.evaluate(() => ({
    prevented: window.touchDefaults,
    scroll: [window.scrollX, window.scrollY],
    scale: window.visualViewport.scale,
    selection: String(window.getSelection()),
  }));
  expect(state.prevented.length > 0 && state.prevented.every(p => p), `the canvas takes every touch (${state.prevented})`);
  expect(state.scroll[0] === 0 && state.scroll[1] === 0 && state.scale === 1 && state.selection === '',
    `no scroll, zoom or selection (${JSON.stringify(state)})`);
});

await check('hiding the page sets the time scale to 0 and saves the store; showing it brings the game back', async () => {
  expect(await read(page, { timeScale: true }) === 1, 'the game runs before');
  // A write not yet saved by a frame: hiding must save it.
  const persisted = await page.evaluate(() => {
    window.mainline.script([{ store: { WebHiddenCheck: 7 } }]);
    return window.mainline.persistCount;
  });
  await setHidden(page, true);
  expect(await read(page, { timeScale: true }) === 0, 'the time scale is 0 while hidden');
  await waitFor(page, n => window.mainline.persistCount > n, persisted, 3000, 'the store is copied to the browser storage');
  expect((await storedFile(page) || '').includes('int WebHiddenCheck 7'), 'the browser storage holds the write');
  await setHidden(page, false);
  await page.waitForTimeout(100);
  expect(await read(page, { timeScale: true }) === 1, 'the time scale is 1 again when shown');
});

await check('a stored value survives a reload and closing the tab', async () => {
  const persisted = await page.evaluate(() => window.mainline.persistCount);
  await page.evaluate(() => window.mainline.script([{ store: { WebReloadCheck: 42 } }]));
  // The frame's write goes to the browser storage without the page being hidden.
  await waitFor(page, n => window.mainline.persistCount > n, persisted, 3000, 'the frame\'s write is copied to the browser storage');
  expect((await storedFile(page) || '').includes('int WebReloadCheck 42'), 'the browser storage holds the write');
  await openGame(context, '', page);
  expect(await read(page, { store: 'WebReloadCheck' }) === 42, 'the value is back after a reload');
  await page.close();
  ({ page } = await openGame(context));
  expect(await read(page, { store: 'WebReloadCheck' }) === 42, 'the value is back in a new tab');
  const persistent = await page.evaluate(() => window.mainline.storagePersisted);
  return `persistent storage asked for (granted: ${persistent})`;
});

await check('the canvas fills the screen in landscape and portrait', async () => {
  await waitScene(page, 'MainMenu');
  // At Medium, the page's own cap of 2 pixels a CSS pixel (Low caps lower).
  await page.evaluate(() => window.mainline.script([{ set: { quality: true }, value: 1 }]));
  for (const [name, size] of [['landscape', { width: phone.height, height: phone.width }], ['portrait', phone]]) {
    await page.setViewportSize(size);
    await waitFor(page, s => {
      const c = document.getElementById('canvas');
      return c.clientWidth === s.width && c.clientHeight === s.height && c.width === s.width * 2 && c.height === s.height * 2;
    }, size, 3000, `the canvas is ${size.width}x${size.height} (x2 pixels) in ${name}`);
    await page.waitForTimeout(200);
    await screenshot(page, `main-menu-${name}`);
    const play = await centreOf(page, '/Canvas/Column/Play');
    expect(play.x < size.width && play.y < size.height, `the menu is laid out for ${name}`);
  }
});

await check('once loaded, the game starts again without a network', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => !!navigator.serviceWorker.controller, null, 5000, 'the offline cache serves the page');
  await context.setOffline(true);
  try {
    const { response } = await openGame(context, '', page);
    expect(response && response.fromServiceWorker(), 'the page came from the offline cache');
    await waitScene(page, 'MainMenu');
    await screenshot(page, 'offline');
  } finally {
    await context.setOffline(false);
  }
});

// The game's layout rules (mainline --layout-check) in the page, upright and turned,
// with the insets of a phone with a notch and a home bar standing in for the
// screen's safe area.
const shapes = [
  ['portrait', phone, { left: 0, top: 47, right: 0, bottom: 34 }],
  ['landscape', { width: phone.height, height: phone.width }, { left: 47, top: 0, right: 47, bottom: 21 }],
];
async function expectLayout(page, what) {
  const seen = [];
  for (const [name, size, insets] of shapes) {
    await page.evaluate(i => {
      for (const side of Object.keys(i)) document.documentElement.style.setProperty(`--safe-${side}`, `${i[side]}px`);
    }, insets);
    await page.setViewportSize(size);
    await waitFor(page, s => document.getElementById('canvas').clientWidth === s.width, size, 3000, `${name} size`);
    await page.waitForTimeout(700);  // the insets are read again within half a second
    const broken = await page.evaluate(() => window.mainline.layoutCheck());
    expect(broken.length === 0, `${what} in ${name}: ${broken.join('; ')}`);
    seen.push(await screenshot(page, `layout-${what.replace(/ /g, '-')}-${name}`));
  }
  return seen;
}

await check('the main menu, a level and the game-over screen keep the layout rules upright and turned', async () => {
  await openGame(context, '?fresh', page);
  await waitScene(page, 'MainMenu');
  await page.waitForTimeout(300);
  const shots = await expectLayout(page, 'main menu');
  await page.evaluate(() => window.mainline.script([{ store: { LevelUnlocked: 4 } }, { load: 'GamePlay' }]));
  await waitScene(page, 'GamePlay');
  await waitFor(page, () => window.mainline.read({ field: 'gameStarted', object: { type: 'GameManager' } }) === true,
    null, 10000, 'the run has started');
  shots.push(...await expectLayout(page, 'level'));
  // Turned (the last shape), the notch's inset keeps the pause button beside it.
  const pause = await page.evaluate(() => window.mainline.uiRect('/HUD/TopBar/Pause'));
  expect(pause && pause.x >= 47, `the pause button stays clear of the notch (left ${pause && pause.x})`);
  await page.evaluate(() => window.mainline.script([
    { call: { object: '/GameManager', component: 'GameManager', op: 'PlayerControls_OnPlayerCrash' } }]));
  await waitFor(page, () => window.mainline.read({ field: 'drawing', object: '/GameOver', component: 'Canvas' }) === true,
    null, 10000, 'the game-over screen shows');
  shots.push(...await expectLayout(page, 'game over'));
  await page.evaluate(() => ['left', 'top', 'right', 'bottom'].forEach(
    side => document.documentElement.style.removeProperty(`--safe-${side}`)));
  await page.setViewportSize(phone);
  return shots.join(', ');
});

await check('options: a tap toggles the throttle, the largest text grows labels, the colour-safe palette repaints, a boost vibrates', async () => {
  const label = { type: 'AxisHoldButton' };
  const pixelsOf = () => read(page, { textPixels: '/HUD/Throttle/Label' });
  await openGame(context, fast, page);
  await page.evaluate(() => window.mainline.script([{ store: { LevelUnlocked: 1, Booster: 2 } }]));
  await page.evaluate(() => window.mainline.script([{ set: { scene: true }, value: 'GamePlay' }]));
  await waitScene(page, 'GamePlay');
  const normal = await pixelsOf();
  await page.evaluate(() => window.mainline.script([{ store: { OptThrottleMode: 1, OptTextSize: 3, OptColourSafe: 1 } },
    { set: { scene: true }, value: 'GamePlay' }]));
  await page.waitForTimeout(300);
  const largest = await pixelsOf();
  expect(normal > 0 && Math.abs(largest / normal - 1.3) < 0.01, `the largest text size asks 1.3 x (${normal} -> ${largest} px)`);
  // The palette is read from the packaged assets: the shield button takes the colour-safe sky blue.
  const shield = await read(page, { field: 'color', object: '/HUD/Controls/Shield', component: 'Image' });
  const safe = [0x56 / 255, 0xb4 / 255, 0xe9 / 255];
  expect(Array.isArray(shield) && safe.every((c, i) => Math.abs(shield[i] - c) < 0.002),
    `the colour-safe palette paints the shield button (${JSON.stringify(shield)})`);
  await waitFor(page, () => window.mainline.read({ field: 'gameStarted', object: { type: 'GameManager' } }) === true,
    null, 10000, 'the run has started');
  const throttle = await centreOf(page, label);
  await page.touchscreen.tap(throttle.x, throttle.y);
  await page.waitForTimeout(1500);
  expect(await read(page, { axis: 'Horizontal' }) === 1, 'one tap keeps the throttle on with no finger down');
  const launched = await read(page, { field: 'launched', object: { tag: 'Player' }, component: 'PlayerControls' });
  expect(launched > 0.9, `the train drives hands-off (throttle ${launched})`);
  const shot = await screenshot(page, 'options-toggle-largest-text');
  const canVibrate = await page.evaluate(() => typeof navigator.vibrate === 'function');
  await page.evaluate(() => window.mainline.script([{ call: { object: '/HUD', component: 'GamePlayCanvas', op: 'OnBoostStart' } }]));
  const buzzes = await page.evaluate(() => (window.mainline.vibrations || []).slice());
  if (canVibrate) expect(buzzes.includes(60), `a boost asks the browser for a 60 ms vibration (${JSON.stringify(buzzes)})`);
  // Polled, not a fixed wait: on a loaded machine the page may take longer than a few frames to see the tap.
  await page.touchscreen.tap(throttle.x, throttle.y);
  await waitFor(page, () => window.mainline.read({ axis: 'Horizontal' }) === 0, null, 5000, 'the next tap lets go');
  await page.evaluate(() => window.mainline.script([{ store: { OptThrottleMode: 0, OptTextSize: 0, OptColourSafe: 0 } }]));
  return `text ${normal} -> ${largest} px; shield ${JSON.stringify(shield)}; vibrations ${JSON.stringify(buzzes)} (API ${canVibrate ? 'present' : 'absent'}); ${shot}`;
});

await check('no page errors and no engine errors in the log', async () => {
  expect(problems.length === 0, problems.join('\n'));
});

await context.close();
const failed = results.filter(r => !r.ok).length;
console.log(`${results.length - failed} of ${results.length} checks passed; screenshots in ${outDir}`);
process.exit(failed ? 1 : 0);
