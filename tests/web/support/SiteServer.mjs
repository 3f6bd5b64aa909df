// Serves the built site (build-web/site/) on 127.0.0.1 at a port the system picks, as a plain
// static host would: the right types for the program's files, and nothing kept in a cache. With
// no HTTP cache to fall back on, a page that starts offline was served by its service worker.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.wasm', 'application/wasm'],
  ['.data', 'application/octet-stream'],
  ['.json', 'application/json'],
  ['.webmanifest', 'application/manifest+json'],
  ['.css', 'text/css; charset=utf-8'],
  ['.png', 'image/png'],
  ['.svg', 'image/svg+xml'],
  ['.ico', 'image/x-icon'],
  ['.txt', 'text/plain; charset=utf-8'],
]);

export class SiteServer {
  #root;
  #server;

  constructor(root) {
    this.#root = path.resolve(root);
    this.#server = http.createServer((request, response) => this.#answer(request, response));
  }

  static async start(root) {
    if (!fs.existsSync(path.join(root, 'index.html'))) {
      throw new Error(`no site at ${root}: build it with \`bash scripts/web.sh\``);
    }
    const server = new SiteServer(root);
    await new Promise((resolve, reject) => {
      server.#server.once('error', reject);
      server.#server.listen(0, '127.0.0.1', resolve);
    });
    return server;
  }

  get url() {
    return `http://127.0.0.1:${this.#server.address().port}/`;
  }

  // Once; a test that takes the site down may leave its clean-up to close it again.
  async close() {
    if (!this.#server.listening) return;
    this.#server.closeAllConnections();
    await new Promise((resolve) => this.#server.close(resolve));
  }

  #answer(request, response) {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let file = path.join(this.#root, pathname);
    if (file !== this.#root && !file.startsWith(this.#root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes.get(path.extname(file)) ?? 'application/octet-stream',
        'Content-Length': stats.size,
        'Cache-Control': 'no-store',
      });
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
  }
}
