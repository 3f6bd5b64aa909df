// One tab playing the game: its console read line by line as the program writes it, its uncaught
// errors and WebGL complaints collected, its canvas's GL state read back at the end.

// The shapes the tests play at, in CSS pixels: a phone held upright, and turned.
export const kPortrait = {width: 540, height: 960};
export const kLandscape = {width: 960, height: 540};

// Chromium reports WebGL trouble as console warnings ("WebGL: INVALID_OPERATION: ...",
// "[.WebGL-0x...]GL_INVALID_ENUM: ...").
const kGlComplaint = /WebGL|GL_[A-Z]/;

export class GamePage {
  #page;
  #lines = [];
  #problems = [];
  #waiters = new Set();

  constructor(page) {
    this.#page = page;
    page.on('console', (message) => this.#heard(message.type(), message.text()));
    page.on('pageerror', (error) => {
      const text = error?.message ?? String(error);
      this.#problems.push(`uncaught: ${text}`);
      this.#heard('pageerror', text);
    });
  }

  // A phone's tab (touch, no mouse) of the given shape at the site's address with `query`.
  static async open(testBrowser, siteUrl, shape, query = '') {
    const page = await testBrowser.newPage();
    const game = new GamePage(page);
    await page.setViewport({...shape, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
    await page.goto(new URL(query, siteUrl).href, {waitUntil: 'load'});
    return game;
  }

  get page() {
    return this.#page;
  }

  // Every console line so far, as "type: text".
  get lines() {
    return this.#lines.map(({type, text}) => `${type}: ${text}`);
  }

  // The number of lines so far: a wait from here sees only what comes after.
  get mark() {
    return this.#lines.length;
  }

  // Uncaught errors, console errors, and warnings about WebGL.
  get problems() {
    return [...this.#problems];
  }

  // The first console line from `from` on that matches, as soon as it is written.
  waitForLine(pattern, {from = 0, timeout = 30_000} = {}) {
    return this.waitUntil(() => this.#lines.slice(from).find(({text}) => pattern.test(text))?.text,
                          `a console line matching ${pattern}`, timeout);
  }

  // What `check` returns once it is truthy, asked again after every console line. An error on
  // the page ends the wait at once: a program that stopped will not get there.
  waitUntil(check, what, timeout = 30_000) {
    const now = check();
    if (now) return Promise.resolve(now);
    return new Promise((resolve, reject) => {
      const waiter = {
        check,
        settle: (finish, value) => {
          clearTimeout(waiter.timer);
          this.#waiters.delete(waiter);
          finish(value);
        },
        resolve: (value) => waiter.settle(resolve, value),
        fail: (problem) => waiter.settle(reject, new Error(`waiting for ${what}: ${problem}`)),
      };
      waiter.timer = setTimeout(() => {
        const tail = this.lines.slice(-15).join('\n  ');
        waiter.fail(`not there in ${timeout / 1000} s; the last console lines:\n  ${tail}`);
      }, timeout);
      this.#waiters.add(waiter);
    });
  }

  // How many lines from `from` on match.
  count(pattern, from = 0) {
    return this.#lines.slice(from).filter(({text}) => pattern.test(text)).length;
  }

  // The errors the canvas's WebGL 2 context holds (drained), and whether it was lost. The page's
  // getContext hands back the context the program made.
  async glState() {
    return this.#page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      if (!gl) return {context: false, lost: false, errors: []};
      const errors = [];
      for (let error = gl.getError(); error !== gl.NO_ERROR && errors.length < 16; error = gl.getError()) {
        errors.push(`0x${error.toString(16)}`);
      }
      return {context: true, lost: gl.isContextLost(), errors};
    });
  }

  // Loads the page again in the same tab; the console lines go on after the earlier ones.
  async reload() {
    await this.#page.reload({waitUntil: 'load'});
  }

  async screenshot() {
    return Buffer.from(await this.#page.screenshot({type: 'png'}));
  }

  // A screenshot once two in a row are the same: the screen has settled into what it shows.
  async settledScreenshot({tries = 20, interval = 250} = {}) {
    let last = await this.screenshot();
    for (let i = 1; i < tries; ++i) {
      await new Promise((resolve) => setTimeout(resolve, interval));
      const next = await this.screenshot();
      if (next.equals(last)) return next;
      last = next;
    }
    return last;
  }

  // Once; a test may close a tab early and still have its clean-up close it.
  async close() {
    for (const waiter of this.#waiters) clearTimeout(waiter.timer);
    this.#waiters.clear();
    if (!this.#page.isClosed()) await this.#page.close();
  }

  #heard(type, text) {
    this.#lines.push({type, text});
    if (type === 'error' || ((type === 'warn' || type === 'warning') && kGlComplaint.test(text))) {
      this.#problems.push(`console ${type}: ${text}`);
    }
    for (const waiter of [...this.#waiters]) {
      const value = waiter.check();
      if (value) waiter.resolve(value);
      else if (type === 'error' || type === 'pageerror') waiter.fail(`${type}: ${text}`);
    }
  }
}
