// The phone's page alone in Debian's chromium, on a 360x640 touch screen: the files are
// served as the game serves them (its security policy included) and a stand-in socket
// hands the page a table. Checks what a player must be able to do and saves pictures.
// Usage: node page_test.mjs PAGE_FOLDER OUTPUT_FOLDER
import { chromium } from 'playwright-core';
import { readFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';

const [pageDir, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const origin = 'http://127.0.0.1:8765';
const policy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; " +
  "connect-src ws://127.0.0.1:8765; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
const types = { html: 'text/html; charset=utf-8', css: 'text/css; charset=utf-8', js: 'text/javascript; charset=utf-8',
                svg: 'image/svg+xml' };

const table = {
  t: 'table', seat: 1, names: ['Ala', 'Żaneta', 'GRACZ 3'], turn: 1, stage: 2, stages: 5,
  stage_money: [0, 1500, 400], total_money: [3200, 1500, 400], category: 'PRZYSŁOWIE',
  rows: ['           ', ' G_Y _ _A_  ', '  _Ą_ __YC_ ', '           '],
  used: '10000000010000000000000000001000', keys: '00111111101111111111111111101111',
  spin: true, solve: true, solving: false, meter: 17, prize: '500', message: '',
};

let failures = 0;
function check(holds, what) {
  console.log((holds ? 'ok   ' : 'FAIL ') + what);
  if (!holds) failures++;
}

// A socket that opens, hands over the message given, and keeps what the page sends.
function fakeSocket(first) {
  window.sent = [];
  window.WebSocket = class {
    static OPEN = 1; static CLOSED = 3;
    constructor(url) {
      window.socketUrl = url;
      this.readyState = 0;
      this.bufferedAmount = 0;
      setTimeout(() => {
        this.readyState = 1;
        this.onopen && this.onopen();
        this.onmessage && this.onmessage({ data: JSON.stringify(first) });
      }, 10);
    }
    send(text) { window.sent.push(JSON.parse(text)); }
    close() { this.readyState = 3; }
  };
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true, locale: 'pl-PL',
  });
  const errors = [];
  await context.route('**/*', (route) => {
    const path = new URL(route.request().url()).pathname;
    const name = ['/phone.css', '/phone.js', '/icon.svg'].includes(path) ? path.slice(1) : 'index.html';
    route.fulfill({
      status: 200, body: readFileSync(join(pageDir, name)),
      headers: { 'content-type': types[name.split('.').pop()], 'content-security-policy': policy,
                 'x-content-type-options': 'nosniff' },
    });
  });
  const page = await context.newPage();
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(fakeSocket, table);
  await page.goto(origin + '/2/00112233445566778899aabbccddeeff');
  await page.waitForSelector('.key');
  await page.waitForFunction(() => document.querySelector('#turn').textContent !== '');
  await page.screenshot({ path: join(outDir, 'phone.png') });

  check(errors.length === 0, 'no errors and nothing refused by the policy: ' + errors.join('; '));
  check(await page.evaluate(() => window.socketUrl) === 'ws://127.0.0.1:8765/ws/2/00112233445566778899aabbccddeeff',
        'the socket is the seat\'s own');
  check(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'nothing scrolls sideways');
  const sizes = await page.$$eval('.key', (keys) => keys.map((k) => [k.offsetWidth, k.offsetHeight]));
  check(sizes.length === 32 && sizes.every(([w, h]) => w >= 40 && h >= 40), 'the 32 keys are 40x40 px or more');
  const inside = await page.$$eval('.key', (keys) => keys.every((k) => k.getBoundingClientRect().right <= 360));
  check(inside, 'every key is on the screen');
  check(await page.textContent('#turn') === 'Twoja kolej!', 'the player is told it is their turn');
  const disabled = await page.$$eval('.key', (keys) => keys.map((k) => k.disabled ? '0' : '1').join(''));
  check(disabled === table.keys, 'only the keys the table takes are enabled');
  const fits = await page.evaluate(() => document.querySelector('#solve').getBoundingClientRect().bottom <= 640);
  check(fits, 'the whole table fits one 360x640 screen');

  await page.tap('.key:nth-child(3)');
  const spin = await page.$('#spin');
  const box = await spin.boundingBox();
  const session = await context.newCDPSession(page);
  const point = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.waitForTimeout(300);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(100);
  const sent = (await page.evaluate(() => window.sent)).filter((m) => m.t !== 'ping');
  check(JSON.stringify(sent) === JSON.stringify([{ t: 'hello', name: '' }, { t: 'key', k: 3 },
        { t: 'spin', down: true }, { t: 'spin', down: false }]), 'a tap and a hold reach the game: ' + JSON.stringify(sent));

  // A name that is markup is shown as text.
  await page.evaluate((t) => window.WebSocket && receive(JSON.stringify({ ...t, names: ['<img src=x onerror=alert(1)>', 'Żaneta', 'GRACZ 3'] })), table);
  check(await page.$('#scores img') === null, 'a name is never markup');
  check(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'a long name scrolls nothing sideways');

  // A name the game refuses is kept in the field, and the reason shown beside it.
  await page.fill('#name', '  Ala <3 ');
  await page.press('#name', 'Enter');
  const named = (await page.evaluate(() => window.sent)).filter((m) => m.t === 'name');
  check(JSON.stringify(named) === JSON.stringify([{ t: 'name', name: 'Ala <3' }]), 'the name typed is sent as typed, trimmed: ' + JSON.stringify(named));
  const reasons = [['markup', 'Bez znaków'], ['characters', 'Tylko litery'], ['length', 'Najwyżej 12'],
                   ['taken', 'inny gracz'], ['reserved', 'Gracz 1']];
  for (const [why, words] of reasons) {
    await page.evaluate((w) => receive(JSON.stringify({ t: 'refused', why: w })), why);
    check((await page.textContent('#name-problem')).includes(words), 'a name refused as ' + why + ' says so');
  }
  await page.evaluate(() => receive('{"t":"refused","why":"markup"}'));
  await page.screenshot({ path: join(outDir, 'phone-name-refused.png') });
  check(await page.inputValue('#name') === 'Ala <3', 'the refused name stays to be mended');
  check(await page.getAttribute('#name', 'aria-invalid') === 'true', 'the field is marked wrong');
  check(await page.evaluate(() => document.documentElement.scrollWidth <= 360), 'the reason scrolls nothing sideways');
  await page.fill('#name', 'Ala');
  await page.press('#name', 'Enter');
  check(await page.textContent('#name-problem') === '', 'a name sent again clears the reason');

  await page.evaluate(() => receive('{"t":"taken"}'));
  await page.screenshot({ path: join(outDir, 'phone-taken.png') });
  check(await page.isVisible('text=Otwarto na innym urządzeniu'), 'a page whose seat was taken says so');
  await page.evaluate(() => receive('{"t":"over"}'));
  check(await page.isVisible('text=Gra zakończona'), 'a page of an ended game says so');
} finally {
  await browser.close();
}
console.log(failures ? failures + ' failed' : 'all passed');
process.exit(failures ? 1 : 0);
