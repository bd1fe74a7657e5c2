// Looks at the web build like a player would, from the command line: serves build/web/, opens
// the page with the given query in headless Chromium, prints what the page logs and reports, and
// plays the given steps from the first frame on: `shot:NAME` takes a screenshot (and prints the
// page's frame counter and trace event counts and the lit share), `wait:S` waits S seconds, `click:X,Y` clicks
// at a point of the 1280 x 720 page, `key:NAME` presses a key (Playwright's names).
// For finding what goes wrong in a page by hand. Screenshots go to build/web-probe/.
// Usage: node tools/web/probe.js QUERY STEP...
//   node tools/web/probe.js '?--scene=game&--autoplay' wait:5 shot:early wait:55 shot:late
//   WIMMEL_WEB_BUILD=build/web-debug node tools/web/probe.js '?--demo=gallery' wait:2 shot:g
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const REPO = path.resolve(__dirname, '..', '..');
const { serve } = require(path.join(REPO, 'tests', 'web', 'static_server'));
const { decodePng } = require(path.join(REPO, 'tests', 'web', 'png'));
const { findChromium, litShare, loadPlaywright, CHROMIUM_ARGS } =
  require(path.join(REPO, 'tests', 'web', 'browser_helpers'));

async function main() {
  const query = process.argv[2] || '';
  const steps = process.argv.slice(3);
  const out = path.join(REPO, 'build', 'web-probe');
  fs.mkdirSync(out, { recursive: true });
  const build = process.env.WIMMEL_WEB_BUILD || path.join(REPO, 'build', 'web');
  const server = await serve(build);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const { chromium } = loadPlaywright();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmel-probe-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true,
    viewport: { width: 1280, height: 720 }, args: CHROMIUM_ARGS,
  });
  const page = context.pages()[0] || (await context.newPage());
  const t0 = Date.now();
  const stamp = () => ((Date.now() - t0) / 1000).toFixed(1).padStart(5);
  page.on('console', (m) => {
    if (!/GPU stall due to ReadPixels/.test(m.text())) console.log(`${stamp()} [${m.type()}] ${m.text()}`);
  });
  page.on('pageerror', (e) => console.log(`${stamp()} [pageerror] ${e.message}\n${e.stack}`));
  await page.goto(base + query);
  await page.waitForFunction(() => window.wimmelPage.frames >= 1 ||
                             document.body.dataset.state === 'failed', null, { timeout: 180000 });
  for (const step of steps) {
    const [what, arg = ''] = step.split(/:(.*)/s);
    if (what === 'wait') {
      await page.waitForTimeout(Number(arg) * 1000);
    } else if (what === 'click') {
      const [x, y] = arg.split(',').map(Number);
      await page.mouse.click(x, y);
    } else if (what === 'key') {
      await page.keyboard.press(arg);
    } else if (what === 'shot') {
      const file = path.join(out, `${arg || 'probe'}.png`);
      await page.screenshot({ path: file });
      const info = await page.evaluate(() => ({
        state: document.body.dataset.state, frames: window.wimmelPage.frames,
        events: window.wimmelPage.events, detail: document.getElementById('failed-detail').textContent,
      }));
      const share = litShare(decodePng(fs.readFileSync(file)));
      console.log(`${stamp()} ${JSON.stringify(info)} lit ${(share * 100).toFixed(1)} % ` +
                  `-> ${path.relative(REPO, file)}`);
    } else {
      throw new Error(`unknown step '${step}'`);
    }
  }
  await context.close();
  server.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
