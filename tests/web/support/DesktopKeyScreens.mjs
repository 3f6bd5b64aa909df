// The desktop game's key screens at one window size: `flipduel --key-screens` under Xvfb saves
// each moment of a bot's match as NAME.png beside NAME.json, the UI's rectangles as drawn. The
// browser's pictures are held against these, and its taps aimed with these rectangles.
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';

export const kRepository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// FLIPDUEL_DESKTOP, else the test build's program.
export function desktopProgram() {
  const program = process.env.FLIPDUEL_DESKTOP || path.join(kRepository, 'build/flipduel');
  if (!fs.existsSync(program)) {
    throw new Error(`no desktop game at ${program}: build it with \`bash scripts/build.sh\`, or set FLIPDUEL_DESKTOP`);
  }
  return program;
}

export class DesktopKeyScreens {
  #folder;
  #width;
  #height;

  constructor(folder, width, height) {
    this.#folder = folder;
    this.#width = width;
    this.#height = height;
  }

  // One windowed run of the perfect bot's match on seed 1 with a fresh save, as the browser's
  // first visit has.
  static async capture({width, height}) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), `flipduel-key-screens-${width}x${height}-`));
    fs.mkdirSync(path.join(folder, 'data'));
    // A display number of this process's own: xvfb-run's search for a free one races with
    // another run starting at the same number.
    const display = 40000 + (process.pid % 10000) * 2 + (width > height ? 1 : 0);
    const args = ['-a', '-n', String(display), '-s', `-screen 0 ${width + 64}x${height + 64}x24`,
                  desktopProgram(), '--window', `${width}x${height}`, '--autoplay=perfect', '--seed', '1',
                  '--data-dir', path.join(folder, 'data'), '--frames', '20000', '--key-screens', folder];
    try {
      await promisify(execFile)('xvfb-run', args, {env: {...process.env, SDL_AUDIODRIVER: 'dummy'},
                                                   timeout: 120_000});
    } catch (error) {
      fs.rmSync(folder, {recursive: true, force: true});
      const output = `${error.stdout ?? ''}${error.stderr ?? ''}`;
      throw new Error(`the desktop key-screen run failed: ${error.message}\n${output}`);
    }
    return new DesktopKeyScreens(folder, width, height);
  }

  // The PNG file's bytes of `moment`'s picture.
  png(moment) {
    return fs.readFileSync(path.join(this.#folder, `${moment}.png`));
  }

  // The nth drawn widget (in the UI's order) of `moment` whose path ends in "/name", in CSS
  // pixels from the top left (the game counts y up from the bottom).
  widget(moment, name, nth = 0) {
    const screen = JSON.parse(fs.readFileSync(path.join(this.#folder, `${moment}.json`), 'utf8'));
    const found = screen.rects.filter(({path: at, alpha}) => (at === name || at.endsWith(`/${name}`)) && alpha !== 0);
    if (found.length <= nth) {
      throw new Error(`the ${moment} screen at ${this.#width}x${this.#height} shows ${found.length} ${name}`);
    }
    const [x, y, width, height] = found[nth].rect;
    const top = screen.screen[1] - y - height;
    return {left: x, top, width, height, centre: {x: x + width / 2, y: top + height / 2}};
  }

  remove() {
    fs.rmSync(this.#folder, {recursive: true, force: true});
  }
}
