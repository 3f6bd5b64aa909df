// Debian's Chromium, headless, through puppeteer-core: the system's browser, never one downloaded.
// WebGL 2 runs on SwiftShader (the CPU), so the tests need no GPU.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

const kFlags = [
  '--headless=new',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  // Nothing but the test's own server is reached.
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

// FLIPDUEL_CHROMIUM, else `chromium` on PATH.
export function chromiumPath() {
  const configured = process.env.FLIPDUEL_CHROMIUM;
  if (configured) return configured;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(folder || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on PATH: install it with `bash scripts/install-deps.sh chromium`, ' +
                  'or set FLIPDUEL_CHROMIUM to its path');
}

export class TestBrowser {
  #browser;
  #profile;

  constructor(browser, profile) {
    this.#browser = browser;
    this.#profile = profile;
  }

  // A fresh profile each time: no service worker, cache or storage left from another run.
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flipduel-chromium-'));
    const args = [...kFlags, `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    try {
      const browser = await puppeteer.launch({
        executablePath: chromiumPath(),
        headless: true,
        pipe: true,
        args,
        defaultViewport: null,
        protocolTimeout: 120_000,
      });
      return new TestBrowser(browser, profile);
    } catch (error) {
      fs.rmSync(profile, {recursive: true, force: true});
      throw error;
    }
  }

  get browser() {
    return this.#browser;
  }

  // Each page in a window of its own: a tab behind another gets no animation frames, and the
  // game would stand still in it.
  async newPage() {
    return this.#browser.newPage({type: 'window'});
  }

  async close() {
    await this.#browser.close();
    fs.rmSync(this.#profile, {recursive: true, force: true});
  }
}
