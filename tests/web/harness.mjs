// Browser-test harness: serves a built site on 127.0.0.1, opens it in the system's Chromium and
// gives the tests the emulated screen (pixels, taps at screen points) and the page's logs.
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';

const { chromium } = await import('playwright-core').catch(() => {
  throw new Error('playwright-core is not installed: run "npm ci" in tests/web (make web-test-deps)');
});

export const SCREEN_WIDTH = 240;
export const SCREEN_HEIGHT = 320;

const MIME_TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The folder the named site was built into; fails with what to run when it is missing.
export function siteFolder(variable) {
  const folder = process.env[variable];
  if (!folder) throw new Error(`${variable} is not set: run this test through ctest`);
  if (!existsSync(join(folder, 'index.html'))) {
    throw new Error(`no web page in ${folder}: build it first with "make web-site"`);
  }
  return resolve(folder);
}

// A static file server for `folder` on a free port of 127.0.0.1; serveFolder(other) has the
// same address serve another folder from then on, as a server does after a new build.
export async function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': MIME_TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    serveFolder: (other) => { folder = other; },
    close: () => new Promise((r) => server.close(r)),
  };
}

function chromiumOnPath() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH: run "tools/install-deps.sh web"');
  }
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumOnPath(), headless: true, args: ['--no-sandbox'] });
}

// One loaded page with its console lines and errors recorded from the first moment on.
// The site named by an environment variable, served on 127.0.0.1, and one browser, for the
// whole test file: started before its tests, stopped after them.
export function servedSite(variable) {
  const site = { folder: siteFolder(variable), server: null, browser: null };
  before(async () => {
    site.server = await serve(site.folder);
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

export class ScreenPage {
  static async open(browser, url, contextOptions = {}) {
    const context = await browser.newContext({ viewport: { width: 480, height: 640 }, ...contextOptions });
    return ScreenPage.openIn(context, url, true);
  }

  // A page in a context that exists already (another tab of the same browser profile).
  static async openIn(context, url, ownsContext = false) {
    const page = await context.newPage();
    const screen = new ScreenPage(context, page, ownsContext);
    page.on('console', (message) => {
      if (message.type() === 'error') screen.errors.push(message.text());
      else screen.lines.push(message.text());
    });
    page.on('pageerror', (error) => screen.errors.push(String(error)));
    page.on('requestfailed', (request) => screen.errors.push(`failed to load ${request.url()}`));
    await page.goto(url);
    return screen;
  }

  constructor(context, page, ownsContext) {
    this.context = context;
    this.page = page;
    this.ownsContext = ownsContext;
    this.lines = [];
    this.errors = [];
  }

  close() { return this.ownsContext ? this.context.close() : this.page.close(); }

  // Waits until the program has logged `line`.
  async waitForLine(line, timeout = 5000) {
    const deadline = Date.now() + timeout;
    while (!this.lines.includes(line)) {
      if (Date.now() > deadline) throw new Error(`no "${line}" in the page's log: ${JSON.stringify(this.lines)}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }

  async waitForFirstFrame() {
    await this.page.waitForFunction(() => performance.getEntriesByName('kelvaro-first-frame').length > 0);
  }

  // The page position at the centre of screen pixel (x, y).
  async pagePoint(x, y) {
    const box = await this.page.locator('#screen').boundingBox();
    return { x: box.x + (x + 0.5) * box.width / SCREEN_WIDTH, y: box.y + (y + 0.5) * box.height / SCREEN_HEIGHT };
  }

  async click(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.click(p.x, p.y);
  }

  async touch(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Waits until the canvas satisfies `predicate`; returns that screenshot. `describe` says, on
  // failure, how the last screenshot fell short.
  async waitForScreen(predicate, what, timeout = 3000, describe = () => '') {
    const deadline = Date.now() + timeout;
    for (;;) {
      const shot = await this.screenshot();
      if (predicate(shot)) return shot;
      if (Date.now() > deadline) {
        const path = `${process.env.TMPDIR || '/tmp'}/kelvaro-web-failure.png`;
        await this.page.locator('#screen').screenshot({ path });
        throw new Error(`the screen never showed ${what} (${describe(shot)}; screenshot in ${path}); ` +
          `page errors: ${JSON.stringify(this.errors)}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
  }

  // The canvas as it stands, one pixel per screen pixel (the canvas may hold each as a block of
  // pixels): pixel(x, y) gives [red, green, blue, alpha]; data holds them all.
  async screenshot() {
    // Carried out of the page as one byte per character: far quicker than an array of numbers.
    const bytes = await this.page.evaluate(([width, height]) => {
      const canvas = document.getElementById('screen');
      const blocks = canvas.width / width;
      const all = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const data = new Uint8Array(width * height * 4);
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const at = (y * blocks * canvas.width + x * blocks) * 4;
          data.set(all.subarray(at, at + 4), (y * width + x) * 4);
        }
      }
      let text = '';
      for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
      return text;
    }, [SCREEN_WIDTH, SCREEN_HEIGHT]);
    const data = Buffer.from(bytes, 'latin1');
    return { data, pixel: (x, y) => [...data.subarray((y * SCREEN_WIDTH + x) * 4, (y * SCREEN_WIDTH + x) * 4 + 4)] };
  }
}
