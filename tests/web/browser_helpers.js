// What the browser test and the probe tool share: finding playwright-core and the system's
// Chromium, the Chromium switches for a headless WebGL 2 (SwiftShader), and measures of
// screenshots (the lit share, the changed share between two).
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const REPO = path.resolve(__dirname, '..', '..');

/** Chromium switches: no GPU, WebGL 2 through SwiftShader, no traffic of its own. */
const CHROMIUM_ARGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

/** playwright-core as tools/web/setup.sh installs it (or from the module path). */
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

/** Share of the pixels of a decoded screenshot that are clearly not black. */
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

/** Share of the pixels that differ clearly between two decoded screenshots of one size. */
function changedShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let changed = 0, total = 0;
  for (let y = 0; y < a.height; y += 2) {
    for (let x = 0; x < a.width; x += 2) {
      const i = (y * a.width + x) * a.channels;
      const j = (y * b.width + x) * b.channels;
      const d = Math.abs(a.pixels[i] - b.pixels[j]) + Math.abs(a.pixels[i + 1] - b.pixels[j + 1]) +
                Math.abs(a.pixels[i + 2] - b.pixels[j + 2]);
      if (d > 48) changed++;
      total++;
    }
  }
  return total ? changed / total : 0;
}

module.exports = { CHROMIUM_ARGS, changedShare, findChromium, litShare, loadPlaywright };
