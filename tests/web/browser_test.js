// The browser test of the web build: serves build/web/ on 127.0.0.1, opens it in the system's
// Chromium (headless, WebGL 2 through SwiftShader) driven by playwright-core, and checks that the
// game starts and keeps running, draws its intro in its clear colour and, after a key press, its
// menu, draws the demo scenes, goes from the intro through the menu into a self-playing match
// (?autoplay&players=Cat,Dog) that goes from turn to turn, fills and follows the window, keeps a
// language chosen in the options and its data folder in IndexedDB across a reload and hands over
// to the page when it quits, with no page errors and no request leaving this machine.
// Screenshots go to build/web-test/.
// Usage: node --test tests/web/browser_test.js   (tests/web/run.sh builds first)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');

const { decodePng } = require('./png');
const { serve } = require('./static_server');
const { CHROMIUM_ARGS, changedShare, findChromium, litShare, loadPlaywright } =
  require('./browser_helpers');

const REPO = path.resolve(__dirname, '..', '..');
const BUILD = process.env.WIMMEL_WEB_BUILD || path.join(REPO, 'build', 'web');
const OUT = path.join(REPO, 'build', 'web-test');
const DATA_DIR = '/home/web_user/.local/share/wimmelpottz';
const START_TIMEOUT_MS = 180000;
// A self-playing turn takes about ten seconds; SwiftShader on a busy machine may halve the pace.
const MATCH_TIMEOUT_MS = 150000;
// A drawn scene of the game lights nearly all of the window (its skies are never black).
const LIT = 0.5;

/** Takes a screenshot into build/web-test/ and returns it decoded. */
async function shot(page, name) {
  const file = path.join(OUT, `${name}.png`);
  await page.screenshot({ path: file });
  console.log(`screenshot: ${path.relative(REPO, file)}`);
  return decodePng(fs.readFileSync(file));
}

/** Asserts that a screenshot shows a drawn scene, not a black or mostly black canvas. */
function assertDrawn(png, what) {
  const share = litShare(png);
  assert.ok(share > LIT, `${what}: the canvas is black (${(share * 100).toFixed(2)} % lit)`);
}

/** The game's latest traced events of one kind, with their fields, oldest first. */
const traced = (page, name) =>
  page.evaluate((n) => window.wimmelPage.trace.filter((e) => e.event === n), name);
/** Presses a key as a player does: down, a moment, up. */
async function tap(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(120);
  await page.keyboard.up(key);
  await page.waitForTimeout(250);
}

/** How often the game has traced the named event so far. */
const eventCount = (page, name) => page.evaluate((n) => window.wimmelPage.events[n] || 0, name);
/** Waits until the game has traced the named event at least `count` times. */
const waitForEvent = (page, name, count, timeout = START_TIMEOUT_MS) =>
  page.waitForFunction(([n, c]) => (window.wimmelPage.events[n] || 0) >= c, [name, count],
                       { timeout, polling: 100 });

describe('web build in Chromium', () => {
  let server, context, page, base;
  const problems = [];   // page errors, console errors, failed or foreign requests
  const requests = [];

  const frames = () => page.evaluate(() => window.wimmelPage.frames);
  // Whether the game makes `count` more frames within a few seconds (SwiftShader on two busy
  // cores draws fewer than ten a second, so this asks for progress, not for a pace).
  const makesFrames = async (count = 10) => {
    const from = await frames();
    try {
      await page.waitForFunction(([f, c]) => window.wimmelPage.frames >= f + c, [from, count],
                                 { timeout: 10000, polling: 100 });
      return true;
    } catch {
      return false;
    }
  };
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
      args: CHROMIUM_ARGS,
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
    const first = await page.evaluate(() => window.wimmelPage.firstFrameMs);
    console.log(`first frame ${Math.round(first)} ms after the page began to load`);
    assert.ok(await makesFrames(), 'the game stopped making frames');
    assert.equal(await page.isVisible('#loading'), false, 'the loading indicator is still shown');
    assert.deepEqual(problems, []);
  });

  it('draws the intro', async () => {
    // The red yarn ball drops in two seconds into the intro: its scene is up by then.
    await waitForEvent(page, 'intro_ball', 1);
    const png = await shot(page, 'intro');
    assertDrawn(png, 'the intro');
    // The sky's top edge has the intro's clear colour (the top middle of its backdrop), dithered
    // to the sky's levels of 17 per channel, where no cloud drifts over it: most of the points
    // along the top row.
    const [clear] = await traced(page, 'clear_color');
    assert.ok(clear, 'the intro set no clear colour');
    const wanted = [clear.r, clear.g, clear.b];
    const points = 16, seen = [];
    let matching = 0;
    for (let p = 0; p < points; ++p) {
      const x = Math.round(4 + p * (png.width - 9) / (points - 1));
      const i = (2 * png.width + x) * png.channels;
      const rgb = [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
      seen.push(rgb.join(','));
      if (rgb.every((v, k) => Math.abs(v - wanted[k]) <= 18)) ++matching;
    }
    assert.ok(matching > points / 2,
              `the top of the intro is ${seen.join(' ')} where the clear colour is ${wanted}`);
    assert.equal(await eventCount(page, 'intro_leave'), 0, 'the intro ended by itself already');
    assert.deepEqual(problems, []);
  });

  it('leaves the intro for the menu at a key press, and draws the menu', async () => {
    await page.keyboard.press('Space');
    await waitForEvent(page, 'intro_leave', 1, 10000);
    await waitForEvent(page, 'menu_page', 1, 10000);
    // Past the menu's fade-in.
    await page.waitForTimeout(1500);
    assertDrawn(await shot(page, 'menu'), 'the menu');
    assert.ok(await makesFrames(), 'the game stopped after the key press');
    // The game's sound output (Emscripten's OpenAL on Web Audio) runs once a key was pressed.
    const states = await page.evaluate(() => window.wimmelPage.audioStates());
    assert.ok(states.includes('running'), `no running sound output (${states.join(', ')})`);
    // The menu's music is not in the download: the game fetched it from beside the page.
    await page.waitForFunction(() => window.wimmelPage.trace.some(
      (e) => e.event === 'music' && e.clip.startsWith('Menu')), null, { timeout: 30000, polling: 100 });
    assert.ok(requests.some((u) => /\/assets\/audio\/music\/Menu\w+\.ogg$/.test(u)),
              'the menu music was not fetched');
    assert.deepEqual(problems, []);
  });

  // The demo scenes that a page can open: each must draw without a trap in the program.
  for (const [demo, what] of [['render', 'the renderer\'s demo scene'],
                              ['gallery', 'the gallery of animal figures']]) {
    it(`draws ${what} (?--demo=${demo})`, async () => {
      const other = await context.newPage();
      const otherProblems = [];
      other.on('pageerror', (e) => otherProblems.push(`page error: ${e.message}`));
      await other.goto(`${base}?--demo=${demo}`);
      await other.waitForFunction(() => window.wimmelPage.frames >= 60 ||
                                  document.body.dataset.state === 'failed', null,
                                  { timeout: START_TIMEOUT_MS, polling: 100 });
      const png = await shot(other, `demo_${demo}`);
      const detail = await other.textContent('#failed-detail');
      await other.close();
      assert.deepEqual(otherProblems, [], `the page failed: ${detail}`);
      assertDrawn(png, what);
    });
  }

  it('starts a self-playing match from the menu, and plays it from turn to turn', async () => {
    const match = await context.newPage();
    const matchProblems = [];
    match.on('pageerror', (e) => matchProblems.push(`page error: ${e.message}`));
    match.on('console', (m) => {
      if (m.type() === 'error') matchProblems.push(`console error: ${m.text()}`);
    });
    // The menu's pages wait for their fade before they take keys.
    const onPage = async (name, count) => {
      await match.waitForFunction(([n, c]) => window.wimmelPage.trace.filter(
        (e) => e.event === 'menu_page' && e.page === n).length >= c, [name, count],
                                  { timeout: START_TIMEOUT_MS, polling: 100 });
      await match.waitForTimeout(1200);
    };
    try {
      await match.goto(`${base}?autoplay&players=Cat,Dog`);
      await waitForEvent(match, 'intro_ball', 1);
      await tap(match, 'Space');
      await onPage('main', 1);
      // Play: the player selection, with the cat and the dog chosen by the address.
      await tap(match, 'Enter');
      await onPage('players', 1);
      assertDrawn(await shot(match, 'match_players'), 'the player selection');
      // Down past the second row to Back, right to Next: the level selection.
      await tap(match, 'ArrowDown');
      await tap(match, 'ArrowDown');
      await tap(match, 'ArrowRight');
      await tap(match, 'Enter');
      await onPage('levels', 1);
      // The current level has the focus: right and down reach Play.
      await tap(match, 'ArrowRight');
      await tap(match, 'ArrowDown');
      await tap(match, 'Enter');
      await match.waitForFunction(() => window.wimmelPage.trace.some(
        (e) => e.event === 'scene' && e.name === 'game'), null, { timeout: 30000, polling: 100 });
      await waitForEvent(match, 'turn', 1, MATCH_TIMEOUT_MS);
      const first = await shot(match, 'match_first_turn');
      assertDrawn(first, 'the match at its first turn');
      const turns = await traced(match, 'turn');
      assert.deepEqual([...new Set(turns.map((t) => t.player))].every((p) => ['Cat', 'Dog'].includes(p)),
                       true, `turns of other animals: ${turns.map((t) => t.player)}`);
      // A minute of play later (by the game's clock, which slows down with a slow rasteriser):
      // a throw flew and the next turn began, or somebody won.
      await match.waitForFunction(() => (window.wimmelPage.events.turn || 0) >= 2 ||
                                        (window.wimmelPage.events.win || 0) >= 1, null,
                                  { timeout: MATCH_TIMEOUT_MS, polling: 200 });
      assert.ok((await eventCount(match, 'throw')) >= 1, 'the turn went by without a throw');
      const later = await shot(match, 'match_later');
      assertDrawn(later, 'the match a turn later');
      const changed = changedShare(first, later);
      assert.ok(changed > 0.01, `the match looks frozen (${(changed * 100).toFixed(2)} % changed)`);
      assert.deepEqual(matchProblems, []);
    } finally {
      await match.close();
    }
  });

  it('throws by touch: the fire button held and let go', async () => {
    const match = await context.newPage();
    const matchProblems = [];
    match.on('pageerror', (e) => matchProblems.push(`page error: ${e.message}`));
    try {
      const cdp = await context.newCDPSession(match);
      await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 2 });
      await match.goto(`${base}?--scene=game&players=Cat,Dog`);
      await waitForEvent(match, 'turn', 1, MATCH_TIMEOUT_MS);
      await match.waitForTimeout(1500);  // the controls take input half a second after the turn
      // The fire button's middle in a 1280 x 720 window (the page's 1920 x 1080 layout at 2/3).
      const fire = [{ x: 1180, y: 620, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fire });
      await match.waitForTimeout(2000);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await waitForEvent(match, 'throw', 1, 30000);
      const [thrown] = await traced(match, 'throw');
      assert.ok(thrown.power > 20, `a two-second charge threw with ${thrown.power}`);
      assert.deepEqual(matchProblems, []);
    } finally {
      await match.close();
    }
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

  it('keeps a language chosen on the options page across a reload', async () => {
    // The menu's main page is up (from the key press above): down to the options, open them.
    await tap(page, 'ArrowDown');
    await tap(page, 'Enter');
    await page.waitForFunction(() => window.wimmelPage.trace.some(
      (e) => e.event === 'menu_page' && e.page === 'options'), null, { timeout: 30000, polling: 100 });
    await page.waitForTimeout(1200);
    const languages = await traced(page, 'language');
    const before = languages[languages.length - 1].language;
    // The flag of the current language has the focus; the other one is beside it.
    const persisted = await page.evaluate(() => window.wimmelPage.persisted);
    await tap(page, before === 'de' ? 'ArrowRight' : 'ArrowLeft');
    await tap(page, 'Enter');
    const chosen = await traced(page, 'menu_language');
    assert.ok(chosen.length > 0, 'no language was chosen');
    const after = chosen[chosen.length - 1].language;
    assert.notEqual(after, before, `the language stayed ${before}`);
    await shot(page, `options_${after}`);
    await page.waitForFunction((p) => window.wimmelPage.persisted > p, persisted,
                               { timeout: 10000, polling: 50 });
    await page.reload();
    await waitForRunning();
    const [started] = await traced(page, 'language');
    assert.equal(started && started.language, after, 'the reloaded game speaks another language');
    assert.deepEqual(problems, []);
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
