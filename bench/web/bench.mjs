// The browser build's figures beside the bare page's, measured side by side in one headless
// Chromium (Debian's, through puppeteer-core), printed as a table of targets. scripts/bench-web.sh
// builds both pages and runs this:
//
//   node bench/web/bench.mjs --game build-web/site --bare build-web/bare/site [--port 8104] [--pairs 5]
//
// - download: every file the game's page fetches on a first visit (a fresh browser profile),
//   compressed as a server sends it: gzip -9 and brotli (quality 11);
// - start-up: navigation to the first interactive frame (the game's "interactive after N ticks",
//   written once that frame is drawn, with ?exit-when-interactive) beside navigation to the bare
//   page's first frame; alternating pairs, each page in a fresh profile, medians;
// - frames: the page's main-thread CPU (Chromium's Performance.getMetrics TaskDuration: every
//   task on the page's thread, the game's frames and the browser's own work for them) per
//   animation frame, the median over each second of a bot's match (and of its flights and
//   landings alone), beside the bare page's over ten seconds; the game logs at info level for
//   the moments to be known (a few lines a throw);
//   the renderer and GPU processes' CPU time (SystemInfo.getProcessInfo) as well, for reference;
// - memory: the WebAssembly memory's size (Module.HEAP8.buffer.byteLength, which only grows)
//   at the end of the match.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const options = {port: 8104, pairs: 5, game: '', bare: '', match: 'autoplay=perfect&seed=1&matches=1&level=Normal'};
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in options)) throw new Error(`bench.mjs: unknown option ${process.argv[i]}`);
  options[key] = typeof options[key] === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
if (!options.game || !options.bare) throw new Error('bench.mjs: --game DIR and --bare DIR are needed');

// The phone's screen: the desktop figures' 540 x 960 points, at one device pixel per point.
const kViewport = {width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
                '.data': 'application/octet-stream'};

// Both sites from one local server: /game/... and /bare/...
function serve() {
  const roots = {game: path.resolve(options.game), bare: path.resolve(options.bare)};
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const [, site, ...rest] = url.pathname.split('/');
    const root = roots[site];
    const file = root && path.join(root, rest.join('/') || 'index.html');
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.on('error', (error) => reject(new Error(`bench.mjs: cannot serve on port ${options.port}: ${error.code}`)));
    server.listen(options.port, '127.0.0.1', () => resolve(server));
  });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Lines the page writes to the console that the figures need, with when (performance.now(), from
// navigation), and a count of animation frames: installed before the page's own scripts run.
function watchPage() {
  const marks = ['interactive after', 'first frame', 'State.Battle', 'Bottle.Throw', 'Bottle.Landing', 'match 1:'];
  window.__events = [];
  const log = console.log;
  console.log = (...args) => {
    const line = String(args[0]);
    for (const mark of marks) {
      if (line.includes(mark)) window.__events.push([performance.now(), mark]);
    }
    log.apply(console, args);
  };
  window.__frames = 0;
  const count = () => {
    window.__frames += 1;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}

async function openPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kViewport);
  await page.evaluateOnNewDocument(watchPage);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return {context, page, errors};
}

async function waitForEvent(page, mark, timeout) {
  const handle = await page.waitForFunction((m) => window.__events.find((e) => e[1] === m), {timeout, polling: 50},
                                           mark);
  return (await handle.jsonValue())[0];
}

// Navigation to the page's marked frame, in ms, in a fresh profile; the files it fetched.
async function timeStartup(browser, url, mark) {
  const {context, page, errors} = await openPage(browser);
  const fetched = new Set();
  page.on('response', (response) => fetched.add(new URL(response.url()).pathname));
  await page.goto(url);
  try {
    const at = await waitForEvent(page, mark, 120000);
    return {ms: at, fetched: [...fetched]};
  } catch (error) {
    throw new Error(`${url}: no "${mark}" (${errors.join('; ') || error.message})`);
  } finally {
    await context.close();
  }
}

// The CPU of the page's main thread and of the renderer and GPU processes, and the frames drawn.
async function sample(page, session, browserSession) {
  const [{now, frames, heap}, metrics, processes] = await Promise.all([
    page.evaluate(() => ({now: performance.now(), frames: window.__frames,
                          heap: typeof Module === 'object' && Module.HEAP8 ? Module.HEAP8.buffer.byteLength : 0})),
    session.send('Performance.getMetrics'),
    browserSession.send('SystemInfo.getProcessInfo'),
  ]);
  const metric = (name) => metrics.metrics.find((m) => m.name === name).value;
  const processCpu = processes.processInfo.filter((p) => p.type === 'renderer' || p.type === 'GPU')
                         .reduce((sum, p) => sum + p.cpuTime, 0);
  return {now, frames, heap, task: metric('TaskDuration'), processCpu};
}

// Per-frame CPU (ms) over the intervals between samples that lie inside one of the windows: the
// median of its values over each second, which a busy machine's passing load disturbs less than
// the mean would.
function perFrame(samples, windows) {
  const task = [], processCpu = [];
  let frames = 0;
  let part = {task: 0, processCpu: 0, frames: 0, ms: 0};
  for (let i = 1; i < samples.length; ++i) {
    const middle = (samples[i - 1].now + samples[i].now) / 2;
    if (!windows.some(([from, to]) => middle >= from && middle <= to)) continue;
    part.task += samples[i].task - samples[i - 1].task;
    part.processCpu += samples[i].processCpu - samples[i - 1].processCpu;
    part.frames += samples[i].frames - samples[i - 1].frames;
    part.ms += samples[i].now - samples[i - 1].now;
    if (part.ms >= 1000 && part.frames > 0) {
      task.push((part.task * 1000) / part.frames);
      processCpu.push((part.processCpu * 1000) / part.frames);
      frames += part.frames;
      part = {task: 0, processCpu: 0, frames: 0, ms: 0};
    }
  }
  return {task: median(task), processCpu: median(processCpu), frames, seconds: task.length};
}

async function measureFrames(browser, browserSession, url, until, timeout) {
  const {context, page, errors} = await openPage(browser);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  await page.goto(url);
  const samples = [];
  const started = Date.now();
  for (;;) {
    samples.push(await sample(page, session, browserSession));
    const events = await page.evaluate(() => window.__events);
    if (until(events, samples)) break;
    if (Date.now() - started > timeout) throw new Error(`${url}: did not finish (${errors.join('; ')})`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  const events = await page.evaluate(() => window.__events);
  await context.close();
  return {samples, events};
}

function compressedSizes(files) {
  let raw = 0, gzip = 0, brotli = 0;
  const each = [];
  for (const file of files) {
    const bytes = fs.readFileSync(file);
    const g = zlib.gzipSync(bytes, {level: 9}).length;
    const b = zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}).length;
    raw += bytes.length;
    gzip += g;
    brotli += b;
    each.push(`${path.basename(file)} ${(g / 1e6).toFixed(2)}`);
  }
  return {raw, gzip, brotli, each};
}

const server = await serve();
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const browserSession = await browser.target().createCDPSession();
const base = `http://127.0.0.1:${options.port}`;
const gameStartUrl = `${base}/game/?exit-when-interactive`;
const bareUrl = `${base}/bare/`;
try {
  // Start-up, alternating which page goes first.
  const game = [], bare = [];
  let fetched = [];
  for (let pair = 0; pair < options.pairs; ++pair) {
    const order = pair % 2 === 0 ? ['game', 'bare'] : ['bare', 'game'];
    for (const which of order) {
      if (which === 'game') {
        const run = await timeStartup(browser, gameStartUrl, 'interactive after');
        game.push(run.ms);
        fetched = run.fetched;
      } else {
        bare.push((await timeStartup(browser, bareUrl, 'first frame')).ms);
      }
    }
  }
  const files = fetched.filter((p) => p.startsWith('/game/'))
                    .map((p) => path.join(path.resolve(options.game), p.slice('/game/'.length) || 'index.html'))
                    .filter((f) => fs.existsSync(f) && fs.statSync(f).isFile());
  const download = compressedSizes(files);

  // A bot's match, then the bare page for as many seconds.
  const match = await measureFrames(browser, browserSession, `${base}/game/?${options.match}&log-level=info`,
                                    (events) => events.some((e) => e[1] === 'match 1:'), 600000);
  const at = (mark) => match.events.filter((e) => e[1] === mark).map((e) => e[0]);
  const battle = [[at('State.Battle')[0], at('match 1:')[0]]];
  // A throw's flight, its landing and the second of effects after it.
  const landings = at('Bottle.Landing');
  const flights = at('Bottle.Throw').map((thrown) => [thrown, (landings.find((l) => l > thrown) ?? thrown) + 1000]);
  const gameBattle = perFrame(match.samples, battle);
  const gameFlights = perFrame(match.samples, flights);
  const heap = Math.max(...match.samples.map((s) => s.heap));

  const bareRun = await measureFrames(browser, browserSession, bareUrl,
                                      (events, samples) => events.length > 0 &&
                                          samples[samples.length - 1].now - events[0][0] > 10000,
                                      60000);
  const bareFrame = perFrame(bareRun.samples, [[bareRun.events[0][0] + 1000, Infinity]]);
  const bareHeap = Math.max(...bareRun.samples.map((s) => s.heap));

  const row = (target, figure, limit, met) =>
    console.log(`| ${target.padEnd(46)} | ${figure.padEnd(70)} | ${limit.padEnd(9)} | ${met.padEnd(4)} |`);
  const yes = (ok) => (ok ? 'yes' : 'no');
  console.log();
  console.log(`Browser targets (headless Chromium, SwiftShader WebGL 2, ${kViewport.width}x${kViewport.height}; ` +
              'MB = 10^6 bytes)');
  row('target', 'figure', 'limit', 'met');
  row('----', '----', '----', '----');
  row('first-visit download, gzip -9', `${(download.gzip / 1e6).toFixed(2)} MB (${download.each.join(', ')})`,
      '<= 3 MB', yes(download.gzip <= 3e6));
  row('  same, brotli (quality 11)', `${(download.brotli / 1e6).toFixed(2)} MB (uncompressed ${
      (download.raw / 1e6).toFixed(2)} MB, ${files.length} files)`, '<= 3 MB', yes(download.brotli <= 3e6));
  const startupRatio = median(game) / median(bare);
  row('start-up to first interactive frame vs bare', `${startupRatio.toFixed(2)}x (game ${
      median(game).toFixed(0)} ms, bare ${median(bare).toFixed(0)} ms; medians of ${options.pairs} pairs)`,
      '<= 1.5x', yes(startupRatio <= 1.5));
  const battleRatio = gameBattle.task / bareFrame.task;
  row('match frame, main-thread CPU vs bare', `${battleRatio.toFixed(2)}x (${gameBattle.task.toFixed(2)} vs ${
      bareFrame.task.toFixed(2)} ms; medians of ${gameBattle.seconds} and ${bareFrame.seconds} seconds)`, '<= 2x',
      yes(battleRatio <= 2));
  const flightRatio = gameFlights.task / bareFrame.task;
  row('  flights and landings alone', `${flightRatio.toFixed(2)}x (${gameFlights.task.toFixed(2)} ms; ${
      gameFlights.seconds} seconds)`, '<= 2x', yes(flightRatio <= 2));
  row('  renderer + GPU process CPU, for reference', `${(gameBattle.processCpu / bareFrame.processCpu).toFixed(2)}x (${
      gameBattle.processCpu.toFixed(2)} vs ${bareFrame.processCpu.toFixed(2)} ms)`, '(ref.)', '-');
  row('wasm memory at the end of a match', `${(heap / 1e6).toFixed(1)} MB (bare page: ${(bareHeap / 1e6).toFixed(1)} MB)`,
      '(report)', '-');
  console.log(`startup ms: game ${game.map((t) => t.toFixed(0)).join(' ')}; bare ${bare.map((t) => t.toFixed(0)).join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
