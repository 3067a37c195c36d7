// The app as IT serves it: Debian's nginx and Apache httpd, each from its
// file in packaging/web/ (certificate, root and port put in, nothing else
// changed), over HTTPS with a certificate from a test CA, the site's
// contents in a fixed folder under /quintaro/. Chromium alone: it trusts the
// certificate by its key's hash, which lets the service worker take the
// page (Playwright's ignoreHTTPSErrors does not).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash, X509Certificate } from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { filesUnder, freePort, launch, newContext, pageErrors, root, site, startServer as startTestServer, waitControlled, waitReady } from './lib/harness.mjs';
import { ALLOWED, askProbe, notARefusal, probeSite } from './lib/reader-probe.mjs';
import { hideAndShow, nextVersion } from './lib/versions.mjs';

const asRoot = process.getuid() === 0;
const packaging = path.join(root, 'packaging/web');

const SERVERS = [
    {
        name: "Debian's nginx",
        file: 'nginx-quintaro.conf',
        program: '/usr/sbin/nginx',
        listen: port => [['listen 443 ', `listen 127.0.0.1:${port} `], ['listen [::]:443 ', `listen [::1]:${port} `]],
        // Debian's nginx.conf is left out: the server block must stand on
        // its own inside any http block.
        main: (scratch, included) => `daemon off;
pid ${scratch}/nginx.pid;
error_log ${scratch}/error.log;
worker_processes 1;
events { worker_connections 64; }
http {
    access_log ${scratch}/access.log;
    client_body_temp_path ${scratch}/temp/body;
    proxy_temp_path ${scratch}/temp/proxy;
    fastcgi_temp_path ${scratch}/temp/fastcgi;
    uwsgi_temp_path ${scratch}/temp/uwsgi;
    scgi_temp_path ${scratch}/temp/scgi;
    include ${included};
}
`,
        args: (scratch, conf) => ['-p', `${scratch}/`, '-c', conf],
    },
    {
        name: "Debian's Apache httpd",
        file: 'apache-quintaro.conf',
        program: '/usr/sbin/apache2',
        listen: port => [['*:443', `127.0.0.1:${port}`]],
        // As Debian's apache2.conf: every folder refused unless a
        // configuration grants it.
        main: (scratch, included, port) => `ServerRoot ${scratch}
ServerName localhost
DefaultRuntimeDir ${scratch}/run
PidFile ${scratch}/run/apache2.pid
ErrorLog ${scratch}/error.log
LogLevel warn
${asRoot ? 'User www-data\nGroup www-data' : ''}
${['mpm_event', 'authz_core', 'mime', 'dir', 'alias', 'ssl', 'socache_shmcb', 'headers', 'deflate', 'filter']
        .map(name => `LoadModule ${name}_module /usr/lib/apache2/modules/mod_${name}.so`).join('\n')}
TypesConfig /etc/mime.types
SSLSessionCache shmcb:${scratch}/run/ssl_scache(512000)
<Directory />
    AllowOverride None
    Require all denied
</Directory>
Listen 127.0.0.1:${port}
Include ${included}
`,
        args: (scratch, conf) => ['-d', scratch, '-f', conf, '-DFOREGROUND'],
    },
];

// The site's files, as the build made them.
const FILES = fs.existsSync(site) ? filesUnder(site) : [];
const COMPRESSED = /\.(html|js|webmanifest|wasm|txt)$/;
const READER = ['reader/zxing_reader.wasm', 'reader/zxing-reader.js', 'reader/decoder-worker.js'];
// What the reader's worker runs under, sent with every file of reader/.
const READER_POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'";

// A test CA, and a certificate it signs for localhost and 127.0.0.1; gives
// the CA (for Node's requests) and the base64 SHA-256 of the server's public
// key (for Chromium).
function makeCertificates(folder) {
    const openssl = (...args) => execFileSync('openssl', args, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
    const key = name => ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', name];
    openssl('req', '-x509', ...key('ca.key'), '-out', 'ca.pem', '-days', '30', '-subj', '/CN=Quintaro test CA');
    openssl('req', ...key('server.key'), '-out', 'server.csr', '-subj', '/CN=localhost');
    fs.writeFileSync(path.join(folder, 'server.ext'),
        'subjectAltName = DNS:localhost, IP:127.0.0.1\nbasicConstraints = CA:FALSE\nextendedKeyUsage = serverAuth\n');
    openssl('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
        '-out', 'server.pem', '-days', '30', '-extfile', 'server.ext');
    const certificate = new X509Certificate(fs.readFileSync(path.join(folder, 'server.pem')));
    const spki = createHash('sha256').update(certificate.publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
    return { ca: fs.readFileSync(path.join(folder, 'ca.pem')), spki };
}

// The committed file with only its placeholders replaced; each must still
// be there, or the file and this test no longer agree.
function configured(file, replacements) {
    let text = fs.readFileSync(path.join(packaging, file), 'utf8');
    for (const [placeholder, value] of replacements) {
        assert.ok(text.includes(placeholder), `packaging/web/${file} no longer has ${placeholder}`);
        text = text.replaceAll(placeholder, value);
    }
    return text;
}

// Polls `check` until it gives something true; a check that throws (a page
// mid-reload) is tried again. Bounded by the test's own timeout.
async function until(signal, check) {
    for (;;) {
        signal.throwIfAborted();
        const value = await Promise.resolve().then(check).catch(() => false);
        if (value)
            return value;
        await delay(50, undefined, { signal });
    }
}

// One request on its own connection, the body as sent (not decompressed).
function request(server, pathname, headers = {}) {
    return new Promise((resolve, reject) => {
        https.get({
            host: '127.0.0.1', port: server.port, path: pathname, servername: 'localhost', ca: server.ca,
            agent: false, headers: { host: `localhost:${server.port}`, ...headers },
        }, response => {
            const chunks = [];
            response.on('data', chunk => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
            response.on('error', reject);
        }).on('error', reject);
    });
}

// The server from the configuration in the scratch folder, in its own
// process group, so that stopping it ends its workers too.
async function startServer(server, signal) {
    const child = spawn(server.program, server.args(server.scratch, server.conf),
        { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', data => { stderr += data; });
    const exited = new Promise(resolve => child.once('exit', resolve)).then(code => {
        const log = path.join(server.scratch, 'error.log');
        throw new Error(`${server.program} ended (${code}): ${stderr}${fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : ''}`);
    });
    exited.catch(() => {});
    server.child = child;
    await Promise.race([exited, until(signal, async () => (await request(server, '/quintaro/')).status === 200)]);
}

async function stopServer(server) {
    const child = server.child;
    if (!child)
        return;
    server.child = null;
    const group = signal => { try { process.kill(-child.pid, signal); } catch { /* already gone */ } };
    if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise(resolve => child.once('exit', resolve));
        group('SIGTERM');
        for (let polls = 0; child.exitCode === null && child.signalCode === null && polls < 100; ++polls)
            await Promise.race([exited, delay(50)]);
    }
    // A worker the master left behind, or a master deaf to SIGTERM.
    group('SIGKILL');
}

// Whatever ends this process, no server is left running.
const running = new Set();
process.on('exit', () => {
    for (const server of running) {
        try { process.kill(-server.child.pid, 'SIGKILL'); } catch { /* gone */ }
    }
});

async function baixaWorks(page, name) {
    await page.fill('#edtTecnico', name);
    await page.click('#btnBaixa');
    assert.equal((await page.inputValue('#memBaixa')).split('\n')[1], `Responsável: ${name}`);
}

const readerKept = (page, signal) => until(signal, () => page.evaluate(async names => {
    const kept = await Promise.all(names.map(name => caches.match(new URL(name, location.href).href)));
    return kept.every(response => response !== undefined && response !== null);
}, READER));

for (const kind of SERVERS) {
    const title = `Chromium, through ${kind.name} over HTTPS under /quintaro/`;
    describe(title, () => {
        const server = { ...kind };
        let browser;
        const origin = () => `https://localhost:${server.port}`;
        const app = () => `${origin()}/quintaro/`;
        const www = () => path.join(server.scratch, 'www/quintaro');

        // A page of its own context, closed with the test.
        async function open(t, address = app()) {
            const context = await newContext(browser);
            t.after(() => context.close());
            const page = await context.newPage();
            const response = await page.goto(address);
            await waitReady(page);
            return { context, page, response };
        }

        before(async () => {
            if (FILES.length === 0)
                throw new Error(`no site in ${site}: run scripts/web-build.sh`);
            server.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quintaro-served-'));
            // Read by the server's workers, which drop root's rights.
            fs.chmodSync(server.scratch, 0o755);
            for (const folder of ['www', 'temp', 'run'])
                fs.mkdirSync(path.join(server.scratch, folder));
            fs.cpSync(site, www(), { recursive: true });
            Object.assign(server, makeCertificates(server.scratch));
            fs.chmodSync(path.join(server.scratch, 'server.key'), 0o600);
            server.port = await freePort();
            const included = path.join(server.scratch, server.file);
            fs.writeFileSync(included, configured(server.file, [
                ...server.listen(server.port),
                ['/etc/ssl/certs/quintaro.pem', path.join(server.scratch, 'server.pem')],
                ['/etc/ssl/private/quintaro.key', path.join(server.scratch, 'server.key')],
                ['/var/www', path.join(server.scratch, 'www')],
            ]));
            server.conf = path.join(server.scratch, 'main.conf');
            fs.writeFileSync(server.conf, server.main(server.scratch, included, server.port));
            running.add(server);
            await startServer(server, AbortSignal.timeout(30_000));
            browser = await launch([`--ignore-certificate-errors-spki-list=${server.spki}`]);
        }, { timeout: 60_000 });

        after(async () => {
            await browser?.close();
            await stopServer(server);
            running.delete(server);
            if (server.scratch)
                fs.rmSync(server.scratch, { recursive: true, force: true });
        }, { timeout: 60_000 });

        test(`${title}: /quintaro redirects to /quintaro/, and the folder's address is index.html`, { timeout: 30_000 }, async () => {
            const bare = await request(server, '/quintaro');
            assert.ok([301, 308].includes(bare.status), `status ${bare.status}`);
            assert.equal(new URL(bare.headers.location, origin()).href, app());
            const folder = await request(server, '/quintaro/');
            assert.equal(folder.status, 200);
            assert.deepEqual(folder.body, fs.readFileSync(path.join(site, 'index.html')));
        });

        test(`${title}: every file of the site with its type, no-cache, and frame-ancestors or, in reader/, the reader's worker's policy`, { timeout: 30_000 }, async () => {
            const types = {
                '.html': /^text\/html\b/,
                '.js': /^(text|application)\/javascript\b/,
                '.webmanifest': /^application\/manifest\+json\b/,
                '.wasm': /^application\/wasm$/,
                '.png': /^image\/png$/,
                '.txt': /^text\/plain\b/,
            };
            for (const file of ['', ...FILES]) {
                const answer = await request(server, `/quintaro/${file}`);
                const name = file || 'index.html';
                assert.equal(answer.status, 200, name);
                assert.deepEqual(answer.body, fs.readFileSync(path.join(site, name)), name);
                assert.match(answer.headers['content-type'], types[path.extname(name)], name);
                assert.equal(answer.headers['cache-control'], 'no-cache', name);
                assert.equal(answer.headers['content-security-policy'], name.startsWith('reader/') ? READER_POLICY : "frame-ancestors 'none'", name);
                assert.doesNotMatch(answer.headers['permissions-policy'] ?? '', /\b(camera|geolocation)=\(\)/, name);
            }
        });

        test(`${title}: html, js, webmanifest, wasm and txt gzipped when asked, plain when not`, { timeout: 30_000 }, async () => {
            const compressed = FILES.filter(file => COMPRESSED.test(file));
            assert.ok(compressed.includes('reader/zxing_reader.wasm') && compressed.includes('manifest.webmanifest'));
            for (const file of compressed) {
                const gzipped = await request(server, `/quintaro/${file}`, { 'accept-encoding': 'gzip' });
                assert.equal(gzipped.headers['content-encoding'], 'gzip', file);
                assert.match(gzipped.headers.vary ?? '', /accept-encoding/i, file);
                assert.deepEqual(zlib.gunzipSync(gzipped.body), fs.readFileSync(path.join(site, file)), file);
                const plain = await request(server, `/quintaro/${file}`);
                assert.equal(plain.headers['content-encoding'], undefined, file);
            }
        });

        // Revalidating must cost a 304, compressed or not (Apache's
        // compression changes the tag it then has to recognise), also for a
        // file published a moment ago (Apache's tag is then weak, W/"…").
        test(`${title}: an unchanged file revalidates with 304, compressed or not, just published or not`, { timeout: 30_000 }, async () => {
            for (const file of ['', 'sw.js', 'reader/zxing_reader.wasm', 'web-192.png'])
                for (const [encoding, published] of [[{ 'accept-encoding': 'gzip' }, false], [{}, false], [{ 'accept-encoding': 'gzip' }, true], [{}, true]]) {
                    if (published) {
                        const now = new Date();
                        fs.utimesSync(path.join(www(), file || 'index.html'), now, now);
                    }
                    const first = await request(server, `/quintaro/${file}`, encoding);
                    assert.ok(first.headers.etag, `${file} has no ETag`);
                    const again = await request(server, `/quintaro/${file}`, { ...encoding, 'if-none-match': first.headers.etag });
                    assert.equal(again.status, 304, `${file || '/quintaro/'} ${JSON.stringify(encoding)} ${first.headers.etag}`);
                }
        });

        test(`${title}: the service worker controls the page and Baixa works, frame-ancestors on`, { timeout: 60_000 }, async t => {
            const { page, response } = await open(t, `${origin()}/quintaro`);
            assert.equal(page.url(), app());
            assert.equal(await response.headerValue('content-security-policy'), "frame-ancestors 'none'");
            await waitControlled(page);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL), `${app()}sw.js`);
            await baixaWorks(page, 'Ana Servida');
            await page.reload();
            await waitReady(page);
            await baixaWorks(page, 'Ana Controlada');
            assert.deepEqual(await pageErrors(page), []);
        });

        test(`${title}: the code reader is kept for use offline`, { timeout: 60_000 }, async t => {
            const { page } = await open(t);
            await readerKept(page, t.signal);
            assert.deepEqual(await pageErrors(page), []);
        });

        // A first visit's reader, before the service worker serves it: a
        // probe in place of the decoder, the site's files put back after.
        test(`${title}: the reader's worker, as the server sends it, fetches nothing from another host`, { timeout: 60_000 }, async t => {
            const empty = path.join(server.scratch, 'empty');
            fs.mkdirSync(empty, { recursive: true });
            const elsewhere = await startTestServer(empty, { host: '127.0.0.2' });
            t.after(() => elsewhere.stop());
            fs.cpSync(probeSite(server.scratch, elsewhere.origin), www(), { recursive: true });
            t.after(() => fs.cpSync(site, www(), { recursive: true }));
            const context = await newContext(browser, { serviceWorkers: 'block' });
            t.after(() => context.close());
            const page = await context.newPage();
            await page.goto(app());
            await waitReady(page);
            assert.deepEqual(await page.evaluate(askProbe), ALLOWED);
            assert.deepEqual(elsewhere.requests, []);
            assert.deepEqual((await pageErrors(page)).filter(notARefusal), []);
        });

        test(`${title}: a version published while the page is open is taken when it is shown again`, { timeout: 60_000 }, async t => {
            const { page } = await open(t);
            await waitControlled(page);
            await readerKept(page, t.signal);
            const { next } = nextVersion(server.scratch, '1.0.1');
            fs.cpSync(next, www(), { recursive: true });
            await hideAndShow(page);
            await until(t.signal, () => page.evaluate(() =>
                document.querySelector('meta[name="quintaro-version"]').content === '1.0.1'
                && 'ready' in document.documentElement.dataset));
            await baixaWorks(page, 'Ana Atualizada');
            await readerKept(page, t.signal);
            assert.deepEqual(await pageErrors(page), []);
        });

        // Last: the server stays stopped.
        test(`${title}: after one visit the page opens and works with the server stopped`, { timeout: 60_000 }, async t => {
            const { context, page } = await open(t);
            await waitControlled(page);
            await stopServer(server);
            await assert.rejects(request(server, '/quintaro/'));
            await page.reload();
            await waitReady(page);
            await baixaWorks(page, 'Ana Sem Rede');
            const another = await context.newPage();
            await another.goto(app());
            await waitReady(another);
            await baixaWorks(another, 'Ana Outra Aba');
            assert.deepEqual(await pageErrors(page), []);
            assert.deepEqual(await pageErrors(another), []);
        });
    });
}
