// The suite's own static server: the types a browser insists on (a .wasm compiles while it
// streams only as application/wasm), nothing cached, nothing outside the site served.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {SiteServer} from './support/SiteServer.mjs';

let folder;
let server;

before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'flipduel-site-'));
  const site = path.join(folder, 'site');
  fs.mkdirSync(path.join(site, 'icons'), {recursive: true});
  for (const name of ['index.html', 'flipduel.js', 'flipduel.wasm', 'flipduel.data', 'sw.js', 'assets.json',
                      'manifest.webmanifest', 'icons/icon-192.png']) {
    fs.writeFileSync(path.join(site, name), name);
  }
  fs.writeFileSync(path.join(folder, 'secret.txt'), 'outside the site');
  server = await SiteServer.start(site);
});

after(async () => {
  await server?.close();
  fs.rmSync(folder, {recursive: true, force: true});
});

// The raw path as sent, with no client tidying it first.
function ask(method, rawPath) {
  return new Promise((resolve, reject) => {
    const {port} = new URL(server.url);
    const request = http.request({host: '127.0.0.1', port, method, path: rawPath}, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body}));
    });
    request.on('error', reject);
    request.end();
  });
}

test('each file of the site is served whole with its type and no caching', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', 'index.html'],
    ['/index.html?autoplay=perfect&seed=1', 'text/html; charset=utf-8', 'index.html'],
    ['/flipduel.js', 'text/javascript; charset=utf-8', 'flipduel.js'],
    ['/flipduel.wasm', 'application/wasm', 'flipduel.wasm'],
    ['/flipduel.data', 'application/octet-stream', 'flipduel.data'],
    ['/sw.js', 'text/javascript; charset=utf-8', 'sw.js'],
    ['/assets.json', 'application/json', 'assets.json'],
    ['/manifest.webmanifest', 'application/manifest+json', 'manifest.webmanifest'],
    ['/icons/icon-192.png', 'image/png', 'icons/icon-192.png'],
  ];
  for (const [at, type, body] of cases) {
    const answer = await ask('GET', at);
    assert.deepEqual([answer.status, answer.headers['content-type'], answer.headers['cache-control'], answer.body],
                     [200, type, 'no-store', body], at);
  }
});

test('what is not a file of the site is refused', async () => {
  const cases = [
    ['GET', '/missing.js', 404],
    ['GET', '/icons', 404],
    // An encoded '..' is resolved within the site by the address itself; encoded slashes get past that.
    ['GET', '/%2e%2e/secret.txt', 404],
    ['GET', '/icons%2F..%2F..%2Fsecret.txt', 403],
    ['GET', '/%E0%A4%A', 400],
    ['POST', '/index.html', 405],
  ];
  for (const [method, at, status] of cases) {
    const answer = await ask(method, at);
    assert.equal(answer.status, status, `${method} ${at}`);
    assert.doesNotMatch(answer.body, /outside the site/);
  }
});
