// The phone's page alone in Debian's chromium, on a 360x640 touch screen: the files are
// served as the game serves them (its security policy included) and a stand-in socket
// hands the page a table. Checks what a player must be able to do, has axe-core look
// at the page before the game, on the seat's turn and another's, in solve mode and after
// the game, and saves pictures.
// Usage: node page_test.mjs PAGE_FOLDER OUTPUT_FOLDER
import { chromium } from 'playwright-core';
import { readFileSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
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

// The same seat before the game (no category, a blank board, nothing to press), on
// another seat's turn, and in solve mode.
const blank = { ...table, category: '', rows: table.rows.map((r) => ' '.repeat(r.length)),
                used: '0'.repeat(32), keys: '0'.repeat(32), spin: false, solve: false, meter: 0, prize: '' };
const before = { ...blank, turn: 0, stage: 1, stage_money: [0, 0, 0], total_money: [0, 0, 0] };
const othersTurn = { ...table, turn: 2, keys: '0'.repeat(32), spin: false, solve: false };
const solving = { ...table, solving: true, spin: false, solve: false, prize: '', message: 'Odgadnij hasło' };

// Every rule of WCAG 2.0, 2.1 and 2.2 at levels A and AA, and axe's best practices.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

let failures = 0;
function check(holds, what) {
  console.log((holds ? 'ok   ' : 'FAIL ') + what);
  if (!holds) failures++;
}

// A socket that opens, hands over the message given, keeps what the page sends and
// answers its pings.
function fakeSocket(first) {
  window.sent = [];
  window.WebSocket = class {
    static OPEN = 1; static CLOSED = 3;
    constructor(url) {
      window.socketUrl = url;
      window.socket = this;
      this.readyState = 0;
      this.bufferedAmount = 0;
      setTimeout(() => {
        this.readyState = 1;
        this.onopen && this.onopen();
        this.onmessage && this.onmessage({ data: JSON.stringify(first) });
      }, 10);
    }
    // Pings are answered as the game answers them, so a slow run never looks like a
    // connection gone silent (the page would open a new one).
    send(text) {
      const message = JSON.parse(text);
      window.sent.push(message);
      if (message.t === 'ping')
        setTimeout(() => this.onmessage && this.onmessage({ data: '{"t":"pong"}' }), 0);
    }
    close() { this.readyState = 3; }
  };
}

// axe-core's verdict on the page as it stands; the script is handed over through the
// debugging protocol, which the page's security policy does not govern.
async function checkAxe(page, state) {
  if (!await page.evaluate(() => typeof axe !== 'undefined'))
    await page.evaluate(axeSource);
  const violations = await page.evaluate((tags) => axe.run(document, { runOnly: { type: 'tag', values: tags } })
    .then((r) => r.violations.map((v) => v.id + ' (' + v.impact + '): ' + v.help + ' [' +
                                   v.nodes.map((n) => n.target.join(' ')).join(', ') + ']')), axeTags);
  check(violations.length === 0, 'axe-core finds nothing amiss ' + state +
        (violations.length ? ': ' + violations.join('; ') : ''));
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

  // Each state comes through the socket, so the page hears the game and keeps it.
  const show = (t) => page.evaluate((m) => window.socket.onmessage({ data: JSON.stringify(m) }), t);
  for (const [state, shown, picture] of [['before the game', before, 'phone-before.png'],
                                         ['on another seat\'s turn', othersTurn, 'phone-other.png'],
                                         ['in solve mode', solving, 'phone-solving.png'],
                                         ['on the seat\'s turn', table, 'phone-turn.png']]) {
    await show(shown);
    await page.screenshot({ path: join(outDir, picture) });
    await checkAxe(page, state);
  }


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
  await page.evaluate((t) => receive(JSON.stringify(t)), table);
  await page.evaluate(() => receive('{"t":"over"}'));
  await page.screenshot({ path: join(outDir, 'phone-over.png') });
  await checkAxe(page, 'after the game');
} finally {
  await browser.close();
}
console.log(failures ? failures + ' failed' : 'all passed');
process.exit(failures ? 1 : 0);
