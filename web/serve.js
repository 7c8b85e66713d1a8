// serve.js DIR [PORT [LOG]]: serves the page's folder on 127.0.0.1, for
// playing and for the page's test. Port 0 takes any free one; the line
// "serving http://127.0.0.1:PORT/" says which. With LOG, each request is
// added to that file as a line "STATUS PATH" (PATH within DIR), for the
// page's benchmark to weigh what the page fetched.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8066);
const log = process.argv[4];
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.wasm': 'application/wasm', '.woff2': 'font/woff2',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.gif': 'image/gif', '.bmp': 'image/bmp', '.ico': 'image/x-icon',
  '.cur': 'image/x-icon', '.wav': 'audio/wav', '.sf2': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch (e) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, bytes) => {
    if (log) fs.appendFileSync(log, `${error ? 404 : 200} ${path.relative(root, file).split(path.sep).join('/')}\n`);
    if (error) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    response.end(bytes);
  });
});
server.listen(port, '127.0.0.1', () => console.log(`serving http://127.0.0.1:${server.address().port}/`));
