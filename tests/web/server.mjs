// A static server on the loopback for the tests: serves one folder (the
// folder can be swapped, as a publication replaces the site), names every
// file's type as a web server must, and can be stopped to take the network
// away.
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

export async function startServer(root) {
    const server = {
        root,
        requests: [],
        origin: '',
        async stop() {
            this.http.closeAllConnections();
            await new Promise(resolve => this.http.close(resolve));
        },
    };
    server.http = http.createServer(async (request, response) => {
        const url = new URL(request.url, 'http://localhost');
        server.requests.push(url.pathname);
        const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
        const file = path.join(server.root, name);
        try {
            if (!file.startsWith(server.root + path.sep))
                throw new Error('outside the site');
            const body = await fs.readFile(file);
            response.writeHead(200, {
                'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
                'Cache-Control': 'no-cache',
            });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise(resolve => server.http.listen(0, '127.0.0.1', resolve));
    server.origin = `http://127.0.0.1:${server.http.address().port}`;
    return server;
}
