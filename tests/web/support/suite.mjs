// What every test file shares: the site served, one browser, and a folder for the pictures taken.
import {after} from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

import {kRepository} from './DesktopKeyScreens.mjs';
import {GamePage} from './GamePage.mjs';
import {SiteServer} from './SiteServer.mjs';
import {TestBrowser} from './TestBrowser.mjs';

export const kSite = process.env.FLIPDUEL_WEB_SITE || path.join(kRepository, 'build-web/site');
const kOutput = process.env.FLIPDUEL_WEB_TEST_OUT || path.join(kRepository, 'build-web/test-output');

// The file's server and browser, started by the first test that asks (none for a file whose
// tests are all skipped) and stopped after the file's last test.
export function siteAndBrowser() {
  let started = null;
  after(async () => {
    const running = await started?.catch(() => null);
    if (!running) return;
    await running.browser.close();
    await running.server.close();
  });
  const suite = {
    start() {
      started ??= (async () => {
        const server = await SiteServer.start(kSite);
        try {
          return {server, browser: await TestBrowser.launch()};
        } catch (error) {
          await server.close();
          throw error;
        }
      })();
      return started;
    },
    // A phone's page of the game at `shape` with `query` as its address's query.
    async open(shape, query = '') {
      const {server, browser} = await suite.start();
      return GamePage.open(browser, server.url, shape, query);
    },
  };
  return suite;
}

// Keeps a picture or a log for a person to look at; returns where.
export function keep(name, bytes) {
  fs.mkdirSync(kOutput, {recursive: true});
  const file = path.join(kOutput, name);
  fs.writeFileSync(file, bytes);
  return file;
}

export const shapeName = ({width, height}) => `${width}x${height}`;

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
