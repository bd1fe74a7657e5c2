// The browser test of the web build: serves build/web/ on 127.0.0.1, opens it in the system's
// Chromium (headless, WebGL 2 through SwiftShader) driven by playwright-core, and checks that the
// game starts and keeps running, takes key presses, fills and follows the window, keeps its data
// folder in IndexedDB across a reload and hands over to the page when it quits, with no page
// errors and no request leaving this machine. Screenshots go to build/web-test/.
// Usage: node --test tests/web/browser_test.js   (tests/web/run.sh builds first)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');

const { decodePng } = require('./png');
const { serve } = require('./static_server');

const REPO = path.resolve(__dirname, '..', '..');
const BUILD = process.env.WIMMEL_WEB_BUILD || path.join(REPO, 'build', 'web');
const OUT = path.join(REPO, 'build', 'web-test');
const DATA_DIR = '/home/web_user/.local/share/wimmelpottz';
const START_TIMEOUT_MS = 180000;
// What the build holds decides what its pages must show.
const HAS_FIRST_SCENE = fs.existsSync(path.join(REPO, 'src', 'game', 'intro_manager.h'));
const HAS_AUDIO = fs.existsSync(path.join(REPO, 'src', 'engine', 'audio'));
const HAS_RENDER_DEMO = fs.existsSync(path.join(REPO, 'src', 'game', 'demos', 'render_demo.h'));

function loadPlaywright() {
  const local = path.join(REPO, 'build', 'web-deps', 'npm', 'node_modules', 'playwright-core');
  return require(fs.existsSync(local) ? local : 'playwright-core');
}

/** The Chromium to drive: $CHROMIUM, or the first chromium-like program on PATH. */
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('No Chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

/** Share of the pixels of a screenshot that are clearly not black. */
function litShare(png) {
  const { width, height, channels, pixels } = png;
  let lit = 0, total = 0;
  for (let y = 0; y < height; y += 2) {
    for (let x = 0; x < width; x += 2) {
      const i = (y * width + x) * channels;
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) lit++;
      total++;
    }
  }
  return total ? lit / total : 0;
}

describe('web build in Chromium', () => {
  let server, context, page, base;
  const problems = [];   // page errors, console errors, failed or foreign requests
  const requests = [];

  const frames = () => page.evaluate(() => window.wimmelPage.frames);
  const waitForRunning = () =>
    page.waitForFunction(() => document.body.dataset.state === 'running' &&
                               window.wimmelPage.frames >= 30, null,
                         { timeout: START_TIMEOUT_MS, polling: 100 });

  before(async () => {
    assert.ok(fs.existsSync(path.join(BUILD, 'wimmelpottz.js')),
              `no web build in ${BUILD}: run tools/web/build.sh`);
    fs.mkdirSync(OUT, { recursive: true });
    server = await serve(BUILD);
    base = `http://127.0.0.1:${server.address().port}/`;
    const { chromium } = loadPlaywright();
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmel-chromium-'));
    context = await chromium.launchPersistentContext(profile, {
      executablePath: findChromium(),
      headless: true,
      viewport: { width: 1280, height: 720 },
      args: [
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      ],
    });
    page = context.pages()[0] || (await context.newPage());
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
    });
    page.on('request', (r) => requests.push(r.url()));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
    page.on('response', (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    await page.goto(base);
  });

  after(async () => {
    if (context) await context.close();
    if (server) server.close();
  });

  it('starts the game and keeps its main loop running', async () => {
    await waitForRunning();
    const first = await frames();
    await page.waitForTimeout(1000);
    assert.ok((await frames()) > first + 10, 'the game stopped making frames');
    assert.equal(await page.isVisible('#loading'), false, 'the loading indicator is still shown');
    assert.deepEqual(problems, []);
  });

  it('takes a key press and draws the game', async () => {
    await page.keyboard.press('Space');
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(300);
    await page.keyboard.up('ArrowLeft');
    const before = await frames();
    await page.waitForTimeout(1000);
    assert.ok((await frames()) > before + 10, 'the game stopped after the key presses');
    if (HAS_AUDIO) {
      // The game's sound output (Emscripten's OpenAL on Web Audio) runs once a key was pressed.
      const states = await page.evaluate(() => window.wimmelPage.audioStates());
      assert.ok(states.includes('running'), `no running sound output (${states.join(', ')})`);
    }
    // Past the first scene's fade-in.
    await page.waitForFunction(() => window.wimmelPage.frames >= 150, null,
                               { timeout: START_TIMEOUT_MS, polling: 100 });
    const file = path.join(OUT, 'game.png');
    await page.screenshot({ path: file });
    console.log(`screenshot: ${path.relative(REPO, file)}`);
    // The game fades in its first scene, the intro, once that exists; until then the renderer
    // only clears the screen (and before the renderer there was not even that).
    const drawSteps = await page.evaluate(() => window.wimmelPage.drawSteps);
    if (drawSteps > 0 && HAS_FIRST_SCENE) {
      const share = litShare(decodePng(fs.readFileSync(file)));
      assert.ok(share > 0.02, `the canvas is black (${(share * 100).toFixed(2)} % lit)`);
    } else {
      console.log(drawSteps > 0 ? 'the game has no scene yet: its canvas may be black'
                                : 'no drawing step yet (no renderer): checked the main loop only');
    }
    assert.deepEqual(problems, []);
  });

  it('draws the renderer\'s demo scene with WebGL 2', async (t) => {
    if (!HAS_RENDER_DEMO) return t.skip('the build has no renderer demo');
    const demo = await context.newPage();
    const demoProblems = [];
    demo.on('pageerror', (e) => demoProblems.push(`page error: ${e.message}`));
    await demo.goto(base + '?--demo=render');
    await demo.waitForFunction(() => window.wimmelPage.frames >= 60, null,
                               { timeout: START_TIMEOUT_MS, polling: 100 });
    const file = path.join(OUT, 'render_demo.png');
    await demo.screenshot({ path: file });
    console.log(`screenshot: ${path.relative(REPO, file)}`);
    const share = litShare(decodePng(fs.readFileSync(file)));
    await demo.close();
    assert.ok(share > 0.5, `the demo scene is mostly black (${(share * 100).toFixed(2)} % lit)`);
    assert.deepEqual(demoProblems, []);
  });

  it('shows why when the game cannot start', async () => {
    const bad = await context.newPage();
    await bad.goto(base + '?--seed=abc');
    await bad.waitForSelector('#failed', { state: 'visible', timeout: START_TIMEOUT_MS });
    const detail = await bad.textContent('#failed-detail');
    await bad.close();
    assert.match(detail, /--seed/);
  });

  it('fills the window with the canvas and follows its size', async () => {
    const fits = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const dpr = window.devicePixelRatio || 1;
      return c.clientWidth === innerWidth && c.clientHeight === innerHeight &&
             Math.abs(c.width - innerWidth * dpr) <= 1 && Math.abs(c.height - innerHeight * dpr) <= 1;
    });
    assert.ok(await fits(), 'the canvas does not cover the window');
    await page.setViewportSize({ width: 900, height: 600 });
    await page.waitForFunction(() => document.getElementById('canvas').width ===
                               Math.round(900 * (window.devicePixelRatio || 1)));
    assert.ok(await fits(), 'the canvas did not follow the new window size');
    await page.setViewportSize({ width: 1280, height: 720 });
  });

  it('keeps the data folder in IndexedDB across a reload', async () => {
    const saved = await page.evaluate(async (dir) => {
      const done = window.wimmelPage.persisted;
      window.Module.FS.writeFile(dir + '/browser-test.txt', 'kept');
      const t0 = Date.now();
      while (window.wimmelPage.persisted === done && Date.now() - t0 < 10000) {
        await new Promise((r) => setTimeout(r, 50));
      }
      return window.wimmelPage.persisted > done;
    }, DATA_DIR);
    assert.ok(saved, 'the write never reached IndexedDB');
    await page.reload();
    await waitForRunning();
    const text = await page.evaluate((dir) => {
      try {
        return window.Module.FS.readFile(dir + '/browser-test.txt', { encoding: 'utf8' });
      } catch (e) {
        return `missing (${e})`;
      }
    }, DATA_DIR);
    assert.equal(text, 'kept');
    assert.deepEqual(problems, []);
  });

  it('hands over to the page through wimmelPottzQuit', async () => {
    assert.equal(await page.evaluate(() => typeof window.wimmelPottzQuit), 'function');
    // The game calls it so (when the page has the function).
    await page.evaluate(() => { if (window.wimmelPottzQuit) window.wimmelPottzQuit(); });
    await page.waitForSelector('#thanks', { state: 'visible' });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'quit');
    const stopped = await frames();
    await page.waitForTimeout(500);
    assert.equal(await frames(), stopped, 'the game still runs after quitting');
    await page.screenshot({ path: path.join(OUT, 'quit.png') });
    // "Play again" has the focus: Enter starts the game anew.
    await page.keyboard.press('Enter');
    await waitForRunning();
    assert.deepEqual(problems, []);
  });

  it('loads nothing from outside this machine', () => {
    const foreign = requests.filter((u) => !u.startsWith(base) && !u.startsWith('data:'));
    assert.deepEqual(foreign, []);
  });
});
