// Loads a page in Debian's headless Chromium and writes what it writes to the console, one line
// each, until a line that starts with the given text (then exits 0), an error in the page, or the
// timeout (exit 1). scripts/web-same-seed.sh reads the game's lines this way.
//
//   node bench/web/page-output.mjs URL UNTIL [TIMEOUT_SECONDS]
import puppeteer from 'puppeteer-core';

const [url, until, timeout = '900'] = process.argv.slice(2);
if (!url || !until) {
  console.error('usage: node page-output.mjs URL UNTIL [TIMEOUT_SECONDS]');
  process.exit(2);
}
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
let code = 1;
try {
  const page = await browser.newPage();
  // The game's default window in points, as a headless run has it.
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  const finished = new Promise((resolve) => {
    page.on('console', (message) => {
      const line = message.text();
      console.log(line);
      if (line.startsWith(until)) resolve(0);
    });
    page.on('pageerror', (error) => {
      console.error(`page error: ${error}`);
      resolve(1);
    });
    setTimeout(() => {
      console.error(`no "${until}" line within ${timeout} s`);
      resolve(1);
    }, Number(timeout) * 1000);
  });
  await page.goto(url);
  code = await finished;
} finally {
  await browser.close();
}
process.exit(code);
