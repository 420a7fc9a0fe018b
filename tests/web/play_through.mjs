// Loads the browser build in headless Chromium, waits for the menu, taps PLAY, level 1, the hangar's
// PLAY and FLY! with touch events (through SDL's finger events and the game's pointer path), lets the
// console's autoplay fly level 1:1 to its end, reloads the page and checks that the completion, the cash and the stars were kept (the
// save lives in IndexedDB); turns the page to portrait and back; and checks the message of a browser
// without WebGL 2. Prints the time to the menu and the frame times it saw. Every wait is a poll for a
// state of the page, bounded by a timeout, never a fixed sleep.
import { createRequire } from 'module';

const require = createRequire(process.env.SKYLARK_WEB_NODE + '/');
const puppeteer = require('puppeteer-core');
const url = process.argv[2];
const failures = [];

function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) failures.push(what);
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         `--user-data-dir=${process.env.SKYLARK_WEB_PROFILE}`],
});
try {
  const page = await browser.newPage();
  // A small phone-sized landscape page keeps the software rasteriser quick.
  await page.setViewport({ width: 640, height: 360, hasTouch: true });
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => {
    // The polls below ask for objects before they exist; those answers are expected.
    if (/\[error\]/.test(m.text()) && !/no live, enabled/.test(m.text())) console.log('page: ' + m.text());
  });

  const run = (line) => page.evaluate((l) => window.skylarkConsole(l), line);
  const value = async (line) => {
    const out = await run(line);
    const v = out.find((l) => l.startsWith('= '));
    return v === undefined ? undefined : JSON.parse(v.slice(2));
  };
  const isTrue = async (line) => (await run(line)).includes('= true');
  const untilTrue = (line, timeout) =>
    page.waitForFunction((l) => window.skylarkConsole(l).includes('= true'), { polling: 250, timeout }, line);
  // Waits for `count` frames of the page, not for a time.
  const frames = (count) => page.evaluate((k) => new Promise((done) => {
    let n = 0;
    const step = () => (++n >= k ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
  const untilMenu = () =>
    page.waitForFunction(
      () => window.skylarkState === 'running' &&
        window.skylarkConsole('get DataHandler.currentSession').includes('= "MainMenu"'),
      { polling: 250, timeout: 180000 });
  // What a reload must keep: level 1:1's completion and stars, and the wallet.
  const kept = async () => {
    const save = await value('dump save');
    const level = save.chapters[0].c_levels[0];
    return { cleared: level.l_cleared, stars: level.stars, wallet: save.player.playerData };
  };

  const start = Date.now();
  await page.goto(url);
  await untilMenu();
  const menuMs = Date.now() - start;
  check(true, `menu after ${menuMs} ms`);
  const before = await kept();
  check(before.cleared === false, 'a fresh profile starts with level 1:1 not cleared');

  // Tilt steering on (what the settings panel's tilt choice calls), so the device steers this flight.
  const tilt = await run('call MenueManager.OnGyroSelection');
  check(!tilt.some((l) => l.includes('[error]')), 'tilt steering is on: ' + JSON.stringify(tilt));
  // Where the buttons are on a 640x360 landscape page.
  await page.touchscreen.tap(560, 325);  // PLAY
  await untilTrue('get LevelSelectionPanel/Panel:LevelSelection.active', 30000);
  await frames(30);  // the page slides in
  await page.touchscreen.tap(163, 140);  // LEVEL 1
  await untilTrue('get HangarPanel/Panel:JetSelection.active', 30000);
  await frames(30);
  await page.touchscreen.tap(580, 250);  // the hangar's PLAY
  await page.waitForFunction(
    () => window.skylarkConsole('get DataHandler.currentSession').includes('= "Story"'),
    { polling: 250, timeout: 60000 });
  check(true, 'PLAY, level 1 and the hangar by touch load the level');
  // FLY! shows once the intro fly-by is over; a tap before then lands on nothing.
  for (let i = 0; i < 60 && !(await isTrue('get UI_Manager.gamePlay_UI.active')); ++i) {
    await frames(20);
    await page.touchscreen.tap(320, 250);
  }
  check(await isTrue('get UI_Manager.gamePlay_UI.active'), 'FLY! by touch starts the flight');

  // Tilting the device to the right (an overridden orientation, one step every two frames) rolls the
  // plane; holding it still for as long does not.
  await untilTrue('get SimpleAirPlaneController.canControll', 30000);
  const cdp = await page.target().createCDPSession();
  const orient = (gamma) => cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 0, gamma });
  await orient(0);
  await frames(10);
  const rollAt = () => value('get SimpleAirPlaneController.roll');
  const still0 = await rollAt();
  await frames(24);
  const still1 = await rollAt();
  for (let gamma = 3; gamma <= 36; gamma += 3) {
    await orient(gamma);
    await frames(2);
  }
  const tilted = await rollAt();
  console.log(`roll: ${still0} -> ${still1} held still, -> ${tilted} tilted`);
  check(Math.abs(tilted - still1) > 2 * Math.abs(still1 - still0) + 1, 'tilting the device rolls the plane');
  await cdp.send('DeviceOrientation.clearDeviceOrientationOverride');

  const started = await run('autoplay');
  check(!started.some((l) => l.includes('[error]')), 'autoplay flies the level: ' + JSON.stringify(started));
  await page.waitForFunction(
    () => window.skylarkConsole('get GameManager.IsLevelComplete').includes('= true'),
    { polling: 500, timeout: 900000 });
  check(true, `level 1:1 complete after ${Date.now() - start} ms`);
  const stats = await value('stats');
  console.log(`frame time in the browser: median ${stats.frameMsMedian} ms, p95 ${stats.frameMsP95} ms` +
              ` (${stats.frames} frames)`);

  // The completion is saved; wait until that save has reached IndexedDB.
  await page.waitForFunction(
    () => window.skylarkConsole('dump save').some((l) => l.includes('"l_cleared":true')),
    { polling: 250, timeout: 60000 });
  const after = await kept();
  check(after.cleared === true, 'level 1:1 is cleared in the save');
  check(after.stars > 0, `level 1:1 has stars (${after.stars})`);
  await page.waitForFunction(() => window.skylarkStorageIdle(), { polling: 100, timeout: 60000 });
  check(await page.evaluate(() => window.skylarkStorage !== 'refused'), 'the browser kept the save');

  await page.reload();
  await untilMenu();
  const reloaded = await kept();
  check(JSON.stringify(reloaded) === JSON.stringify(after),
        `after a reload the save holds the same: ${JSON.stringify(reloaded)}`);

  // The canvas follows the window through a turn to portrait and back.
  for (const [width, height] of [[360, 640], [640, 360]]) {
    await page.setViewport({ width, height });
    const followed = await page.waitForFunction(
      (w, h) => { const c = document.getElementById('canvas'); return c.width === w && c.height === h; },
      { polling: 100, timeout: 10000 }, width, height).then(() => true, () => false);
    check(followed, `the canvas is ${width}x${height} after the window turns`);
  }
  check(pageErrors.length === 0, 'no page errors' + (pageErrors.length ? ': ' + pageErrors.join('; ') : ''));

  // A browser that refuses storage (as private browsing may) says so on the page; the game still runs.
  const private_ = await browser.newPage();
  await private_.setViewport({ width: 640, height: 360 });
  await private_.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
  });
  await private_.goto(url);
  await private_.waitForFunction(
    () => window.skylarkState === 'running' &&
      window.skylarkConsole('get DataHandler.currentSession').includes('= "MainMenu"'),
    { polling: 250, timeout: 180000 });
  const notice = await private_.evaluate(() => [window.skylarkStorage, document.getElementById('notice').textContent]);
  check(notice[0] === 'refused' && /no storage/.test(notice[1]), `storage refused: "${notice[1]}"`);
  await private_.close();

  // A browser without WebGL 2 gets one clear message and never starts the download.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  const fetched = [];
  bare.on('request', (r) => fetched.push(r.url()));
  await bare.goto(url);
  const message = await bare.evaluate(() => [window.skylarkState, document.getElementById('status').textContent]);
  check(message[0] === 'no-webgl2' && /needs WebGL 2/.test(message[1]), `no WebGL 2: "${message[1]}"`);
  check(!fetched.some((u) => /game\.(js|wasm|data)$/.test(u)), 'no WebGL 2: the game is not downloaded');
} finally {
  await browser.close();
}
console.log(failures.length === 0 ? 'web test: passed' : `web test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
