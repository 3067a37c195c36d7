// A static server on the loopback for the tests and the benchmark: serves
// one folder (the folder can be swapped, as a publication replaces the
// site), names every file's type and tag as a web server does, compresses
// on request, counts the bytes it sends, and can be stopped to take the
// network away. Set on the server while it runs:
//   offline   every connection cut as it comes, as with no signal (and
//             back again when unset), the requests still counted;
//   refused   names of files answered with 503, as a host failing them;
//   stalled   names of files whose requests are taken and never answered,
//             as a host or a signal that hangs (until the server stops);
//   headers   more headers on every answer (a host's Vary, say);
//   redirects addresses sent on to others, as { '/': '/index.html' };
//   cut       names of files answered with only a share of their bytes, as
//             a page whose connection a weak signal ended (name => share);
//   held      names of files answered up to a share of their bytes, the rest
//             held back until server.release(), as a download that stalls.
import { createHash } from 'node:crypto';
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
};

const COMPRESSED = new Set(['.html', '.js', '.webmanifest', '.wasm', '.txt']);

// `host`: the loopback address it listens on, 127.0.0.1 unless another is
// wanted (a second host, to see whether anything reaches it).
export async function startServer(root, { compress = false, host = '127.0.0.1' } = {}) {
    const server = {
        root,
        requests: [],
        bytesSent: 0,
        origin: '',
        offline: false,
        refused: new Set(),
        stalled: new Set(),
        headers: {},
        redirects: {},
        cut: new Map(),
        held: new Map(),
        releases: [],
        release() {
            this.releases.splice(0).forEach(release => release());
        },
        async stop() {
            this.http.closeAllConnections();
            await new Promise(resolve => this.http.close(resolve));
        },
    };
    server.http = http.createServer(async (request, response) => {
        const url = new URL(request.url, 'http://localhost');
        server.requests.push(url.pathname);
        if (server.offline) {
            request.socket.destroy();
            return;
        }
        if (Object.hasOwn(server.redirects, url.pathname)) {
            response.writeHead(301, { Location: server.redirects[url.pathname] }).end();
            return;
        }
        // A folder's address gives its index.html.
        const name = decodeURIComponent(url.pathname.slice(1)) + (url.pathname.endsWith('/') ? 'index.html' : '');
        const file = path.join(server.root, name);
        if (server.stalled.has(name))
            return;
        if (server.refused.has(name)) {
            response.writeHead(503, { 'Retry-After': '60' }).end();
            return;
        }
        try {
            if (!file.startsWith(server.root + path.sep))
                throw new Error('outside the site');
            let body = await fs.readFile(file);
            const tag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
            const headers = {
                'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
                'ETag': tag,
                ...server.headers,
            };
            if (request.headers['if-none-match'] === tag) {
                response.writeHead(304, headers).end();
                return;
            }
            if (compress && COMPRESSED.has(path.extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                body = zlib.gzipSync(body, { level: 9 });
                headers['Content-Encoding'] = 'gzip';
            }
            // A page cut short or stalled is never kept as the whole page.
            if (server.cut.has(name) || server.held.has(name)) {
                delete headers.ETag;
                headers['Cache-Control'] = 'no-store';
            }
            if (server.cut.has(name))
                body = body.subarray(0, Math.floor(body.length * server.cut.get(name)));
            server.bytesSent += body.length;
            response.writeHead(200, { ...headers, 'Content-Length': body.length });
            if (server.held.has(name)) {
                const at = Math.floor(body.length * server.held.get(name));
                response.write(body.subarray(0, at));
                server.releases.push(() => response.end(body.subarray(at)));
                return;
            }
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise(resolve => server.http.listen(0, host, resolve));
    server.origin = `http://${host}:${server.http.address().port}`;
    return server;
}
