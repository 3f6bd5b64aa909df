// What every test file shares: the site served, one browser, and a folder for the pictures taken.
import {after, before} from 'node:test';
import fs from 'node:fs';
import path from 'node:path';

import {kRepository} from './DesktopKeyScreens.mjs';
import {SiteServer} from './SiteServer.mjs';
import {TestBrowser} from './TestBrowser.mjs';

const kSite = process.env.FLIPDUEL_WEB_SITE || path.join(kRepository, 'build-web/site');
const kOutput = process.env.FLIPDUEL_WEB_TEST_OUT || path.join(kRepository, 'build-web/test-output');

// Started before the file's tests and stopped after them; read its fields inside a test.
export function siteAndBrowser() {
  const suite = {server: null, browser: null};
  before(async () => {
    suite.server = await SiteServer.start(kSite);
    suite.browser = await TestBrowser.launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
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
